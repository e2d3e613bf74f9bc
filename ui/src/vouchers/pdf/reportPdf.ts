// The transaction report (the reports dialog's register and the main window's history) and
// the payees summary.
import { issueDateOf, shortHistoryDate as shortDate, type ChequeRow } from '../../app/chequeForm';
import { pdfMoney } from '../voucher';
import { newA4, type PdfDoc } from './document';
import { prepareScriptFonts } from './scriptFonts';
import { isPlain, PlainWriter } from './plainText';
import { cutAt } from './shaping';
import { fitTextWidth, textWidth, wholeFit, writeText, writeWhole } from './text';

export const PRODUCT_DISPLAY_NAME = 'Vesk';
export const PRODUCT_FULL_NAME = 'Vesk Cheque Writing and Printing';

// The logo as bytes (a data: address or a page asset); null when it cannot be had.
export type Logo = Uint8Array | string | null | undefined;

export async function loadLogo(source: string | null | undefined): Promise<Uint8Array | null> {
  if (!source) return null;
  try {
    const res = await fetch(source);
    if (!res.ok) return null;
    return new Uint8Array(await res.arrayBuffer());
  } catch {
    return null;
  }
}

const RED = [220, 38, 38] as const;
// Room kept between a cell's text and its border.
const CELL_PAD = 0.5;
const TEAL = [15, 118, 110] as const;
const BLACK = [0, 0, 0] as const;

// Writes cells that are never cut (row numbers, dates, amounts): at `size` when they fit, else
// smaller; plain text through the page's plain writer.
function wholeCells(doc: PdfDoc, w: PlainWriter, size: number) {
  return (text: string, x: number, base: number, width: number, colour: readonly [number, number, number], align: 'left' | 'right' = 'left', slack = 0) => {
    if (!isPlain(text)) {
      writeWhole(doc, text, x, base, width, align, slack);
      return;
    }
    const fit = wholeFit(w.width(text), width, size, slack);
    if (fit.size !== size) w.use('normal', fit.size, colour);
    w.text(text, align === 'left' ? x - fit.shift : x + fit.shift, base, align);
    if (fit.size !== size) w.use('normal', size, colour);
  };
}

function head(doc: PdfDoc, logo: Logo, subtitle: string) {
  if (logo) {
    try {
      doc.addImage(logo, 'PNG', 85, 10, 40, 12);
    } catch {
      // an unreadable logo is left out
    }
  }
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(18);
  doc.setTextColor(17, 17, 17);
  doc.text(PRODUCT_DISPLAY_NAME, 105, 30, { align: 'center' });
  doc.setFont('helvetica', 'normal');
  doc.setFontSize(11);
  doc.setTextColor(100, 100, 100);
  doc.text(subtitle, 105, 36, { align: 'center' });
  doc.setFontSize(9);
  doc.setTextColor(0, 0, 0);
}

const printedDate = (now: Date) => now.toLocaleDateString('en-GB');
const printedTime = (now: Date) => now.toLocaleTimeString('en-US');

export interface ReportRange {
  from: string | null | undefined;
  to: string | null | undefined;
}

interface Layout {
  fontSize: number;
  titles: [string, number][];
  lines: number[];
  dates: (row: ChequeRow) => string[];
  payeeX: number;
  payeeWidth: number;
  mark: { size: number; dy: number };
}

export const REGISTER_LAYOUT: Layout = {
  fontSize: 8,
  titles: [['#', 13], ['Issue Date', 22], ['Cheque Date', 43], ['Bank', 66], ['Cheque No', 94], ['Payee Name', 120]],
  lines: [20, 41, 64, 92, 118, 168],
  dates: (row) => [shortDate(issueDateOf(row)), shortDate(row.date)],
  payeeX: 120,
  payeeWidth: 46,
  mark: { size: 6.5, dy: 8.5 },
};

export const HISTORY_LAYOUT: Layout = {
  fontSize: 9,
  titles: [['#', 15], ['Date', 26], ['Bank', 48], ['Cheque No', 90], ['Payee Name', 114]],
  lines: [24, 46, 88, 112, 170],
  dates: (row) => [String(row.date ?? '')],
  payeeX: 114,
  payeeWidth: 54,
  mark: { size: 7, dy: 8.8 },
};

const amountOf = (row: ChequeRow) => {
  const n = typeof row.amount === 'number' ? row.amount : parseFloat(String(row.amount));
  return Number.isFinite(n) ? n : 0;
};

export async function buildTransactionReportPdf(
  rows: readonly ChequeRow[],
  range: ReportRange,
  layout: Layout = REGISTER_LAYOUT,
  logo?: Logo,
  now: Date = new Date(),
): Promise<PdfDoc> {
  const doc = await newA4();
  await prepareScriptFonts(doc, rows.flatMap((r) => [r.payee, r.bank, r.chequeNo]));
  head(doc, logo, 'Transaction History & Cheque Summary Report');

  const cancelled = rows.filter((r) => r.isCancelled);
  const active = rows.filter((r) => !r.isCancelled);
  const sum = (list: ChequeRow[]) => list.reduce((n, r) => n + amountOf(r), 0);
  doc.setFont('helvetica', 'bold');
  doc.text('Printed Date:', 15, 46);
  doc.text('Printed Time:', 15, 51);
  doc.text('Filter Range:', 15, 56);
  doc.setFont('helvetica', 'normal');
  doc.text(printedDate(now), 42, 46);
  doc.text(printedTime(now), 42, 51);
  doc.text(`${range.from || 'All'} to ${range.to || 'All'}`, 42, 56);
  doc.setFont('helvetica', 'bold');
  doc.text('Total Cheques:', 120, 46);
  doc.text('Cancelled Cheques:', 120, 51);
  doc.text('Active Amount:', 120, 56);
  doc.text('Cancelled Amount:', 120, 61);
  doc.setFont('helvetica', 'normal');
  doc.text(String(rows.length), 195, 46, { align: 'right' });
  doc.setTextColor(...RED);
  doc.text(String(cancelled.length), 195, 51, { align: 'right' });
  doc.setTextColor(...TEAL);
  doc.text(`Rs. ${pdfMoney(sum(active))}`, 195, 56, { align: 'right' });
  doc.setTextColor(...RED);
  doc.text(`Rs. ${pdfMoney(sum(cancelled))}`, 195, 61, { align: 'right' });

  doc.setTextColor(0, 0, 0);
  doc.setDrawColor(0, 0, 0);
  doc.setLineWidth(0.4);
  doc.line(15, 64, 195, 64);
  doc.setLineWidth(0.1);
  doc.line(15, 65, 195, 65);

  let y = 68;
  doc.setFillColor(245, 245, 245);
  doc.rect(10, y, 190, 7, 'FD');
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(layout.fontSize);
  for (const [title, x] of layout.titles) doc.text(title, x, y + 4.8);
  doc.text('Amount (Rs.)', 197, y + 4.8, { align: 'right' });
  for (const x of layout.lines) doc.line(x, y, x, y + 7);
  y = 75;

  const w = new PlainWriter(doc);
  const cellWidths = layout.titles.map(([, x], c) => (layout.lines[c] ?? layout.payeeX) - x - 1);
  const dateCells = layout.titles.length - 4;
  const amountWidth = 197 - layout.lines[layout.lines.length - 1] - 1;
  const whole = wholeCells(doc, w, layout.fontSize);
  const cell = (text: string, x: number, width: number, base: number) => {
    if (isPlain(text)) w.text(w.fit(text, width), x, base);
    else writeText(doc, fitTextWidth(doc, text, width), x, base);
  };
  doc.setDrawColor(0, 0, 0);
  rows.forEach((row, i) => {
    const h = row.isCancelled ? 10 : 7;
    if (y + h > 270) {
      doc.addPage();
      y = 20;
    }
    w.use('normal', layout.fontSize, row.isCancelled ? RED : BLACK);
    w.grid(10, y, 190, h, layout.lines);
    const base = y + h / 2 + 1.3;
    const dates = layout.dates(row);
    const titles = layout.titles;
    const colour = row.isCancelled ? RED : BLACK;
    // Only the bank's and the payee's names may be cut; the others are kept whole.
    const slack = (c: number) => titles[c][1] - (c ? layout.lines[c - 1] : 10) - CELL_PAD;
    whole(String(rows.length - i), titles[0][1], base, cellWidths[0], colour, 'left', slack(0));
    for (let c = 0; c < dateCells; c++) whole(dates[c], titles[c + 1][1], base, cellWidths[c + 1], colour, 'left', slack(c + 1));
    cell(String(row.bank ?? ''), titles[dateCells + 1][1], cellWidths[dateCells + 1], base);
    whole(String(row.chequeNo ?? ''), titles[dateCells + 2][1], base, cellWidths[dateCells + 2], colour, 'left', slack(dateCells + 2));
    const payee = String(row.payee ?? '');
    const payeeBase = row.isCancelled ? y + 4 : base;
    cell(payee, layout.payeeX, layout.payeeWidth, payeeBase);
    whole(pdfMoney(amountOf(row)), 197, base, amountWidth, colour, 'right', 200 - 197 - CELL_PAD);
    if (row.isCancelled) {
      w.use('normal', layout.mark.size, RED);
      w.text('Cancelled', layout.payeeX, y + layout.mark.dy);
    }
    w.flush();
    y += h;
  });

  y += 25;
  if (y > 275) {
    doc.addPage();
    y = 30;
  }
  doc.setFont('helvetica', 'normal');
  doc.setFontSize(8);
  doc.setTextColor(100, 100, 100);
  doc.text(`Generated automatically by ${PRODUCT_FULL_NAME}.`, 15, y);
  doc.setDrawColor(0, 0, 0);
  doc.setLineWidth(0.3);
  doc.line(145, y - 4, 195, y - 4);
  doc.setTextColor(0, 0, 0);
  doc.setFontSize(9);
  doc.text('Authorized Signature', 170, y + 1, { align: 'center' });
  return doc;
}

export interface PayeeCardLike {
  name: string;
  activeCount: number;
  totalAmount: number;
  bankBreakdown: Record<string, unknown>;
}

export function bankList(card: Pick<PayeeCardLike, 'bankBreakdown'>): string {
  const names = Object.keys(card.bankBreakdown ?? {});
  const joined = names.length ? names.join(', ') : 'None';
  return joined.length > 25 ? `${cutAt(joined, 25)}...` : joined;
}

export async function buildPayeesSummaryPdf(cards: readonly PayeeCardLike[], logo?: Logo, now: Date = new Date()): Promise<PdfDoc> {
  const doc = await newA4();
  await prepareScriptFonts(doc, cards.flatMap((c) => [c.name, ...Object.keys(c.bankBreakdown ?? {})]));
  head(doc, logo, 'Saved Payees & Vendor Summary Report');
  let y = 46;
  doc.setFont('helvetica', 'bold');
  doc.text('Printed Date:', 15, y);
  doc.text('Total Payees:', 120, y);
  doc.setFont('helvetica', 'normal');
  doc.text(`${printedDate(now)} ${printedTime(now)}`, 42, y);
  doc.text(String(cards.length), 195, y, { align: 'right' });
  y = 54;
  doc.setDrawColor(0, 0, 0);
  doc.setLineWidth(0.4);
  doc.line(15, y, 195, y);
  y = 59;

  doc.setLineWidth(0.1);
  doc.setFillColor(245, 245, 245);
  doc.rect(10, y, 190, 7, 'FD');
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(8.5);
  doc.text('#', 14, y + 4.8);
  doc.text('Payee Name', 24, y + 4.8);
  doc.text('Issued Cheques', 95, y + 4.8);
  doc.text('Banks Involved', 130, y + 4.8);
  doc.text('Total Amount (Rs.)', 195, y + 4.8, { align: 'right' });
  y += 7;

  const w = new PlainWriter(doc);
  w.use('normal', 8.5);
  const whole = wholeCells(doc, w, 8.5);
  const plainOr = (text: string, width: number | null, x: number, base: number) => {
    if (isPlain(text)) w.text(width === null ? text : w.fit(text, width), x, base);
    else writeText(doc, width === null ? text : fitTextWidth(doc, text, width), x, base);
  };
  cards.forEach((card, i) => {
    if (y + 9 > 270) {
      doc.addPage();
      y = 20;
    }
    w.grid(10, y, 190, 8, []);
    const base = y + 5.2;
    whole(String(i + 1), 14, base, 24 - 14 - 1, BLACK, 'left', 14 - 10 - CELL_PAD);
    plainOr(String(card.name ?? ''), 69, 24, base);
    whole(`${card.activeCount} Issued`, 95, base, 130 - 95 - 1, BLACK);
    const banks = bankList(card);
    plainOr(banks, null, 130, base);
    const banksEnd = 130 + (isPlain(banks) ? w.width(banks) : textWidth(doc, banks));
    whole(pdfMoney(card.totalAmount), 195, base, 195 - banksEnd - 2, BLACK, 'right', 200 - 195 - CELL_PAD);
    w.flush();
    y += 8;
  });
  return doc;
}
