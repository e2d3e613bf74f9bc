// @vitest-environment node
// The documents built as the program builds them, read back through poppler: page size,
// where the headings and totals sit, how rows spill onto further pages, and Sinhala text.
import { beforeAll, describe, expect, it } from 'vitest';
import type { ChequeRow } from '../../app/chequeForm';
import type { VoucherData } from '../voucher';
import { newA4 } from './document';
import { readFontsFromDisk, readPdf, toMm, wordAt } from '../../test/pdfProbe';
import { buildPayeesSummaryPdf, buildTransactionReportPdf, HISTORY_LAYOUT, REGISTER_LAYOUT } from './reportPdf';
import { fitTextWidth, MIN_CELL_SIZE, textWidth, writeWhole } from './text';
import { NOT_BUNDLED } from './unbundled';
import { voucherDocument } from './voucherPdf';

beforeAll(readFontsFromDisk);

const A4 = { width: 595.276, height: 841.89 };
const near = (actual: number, expected: number, tolerance = 1) => expect(Math.abs(actual - expected)).toBeLessThanOrEqual(tolerance);

const cheque = (i: number, over: Partial<ChequeRow> = {}): ChequeRow => ({
  id: i,
  date: '2026-12-20',
  payee: `Payee ${i}`,
  bank: 'BOC',
  chequeNo: String(100000 + i),
  amount: 1000 + i,
  isCancelled: false,
  createdAt: '2026-12-19T10:00:00+05:30',
  ...over,
});

const voucher = (over: Partial<VoucherData> = {}): VoucherData => ({
  vchNo: 'BRT-482915',
  date: '12/19/2026',
  time: '10:15:00 AM',
  chequeDate: '2026-12-20',
  payee: 'Sunil Perera',
  chequeNo: '000123',
  bank: 'BOC',
  amount: 1500,
  lines: [
    { desc: 'Petty Cash', amt: '1000.00' },
    { desc: 'Stationery', amt: '499.995' },
  ],
  totalAmt: 1499.995,
  ...over,
});

describe('transaction report', () => {
  it('is A4 with its heading, summary and columns where the register layout puts them', async () => {
    const rows = [cheque(1), cheque(2, { isCancelled: true, amount: 250.5 }), cheque(3, { amount: 1234567.891 })];
    const { pages } = readPdf(await buildTransactionReportPdf(rows, { from: '2026-12-01', to: '' }, REGISTER_LAYOUT));
    expect(pages).toHaveLength(1);
    near(pages[0].width, A4.width);
    near(pages[0].height, A4.height);
    const p = pages[0];
    near(wordAt(p, 'Vesk').mid, 105);
    near(wordAt(p, 'Vesk').bottom, 30, 1.5);
    near(wordAt(p, 'Transaction').top, 32, 1.5);
    expect(p.words.map((w) => w.text).join(' ')).toContain('Filter Range: 2026-12-01 to All');
    near(wordAt(p, '1,235,568.891').right, 195);
    // the cancelled row's amount (the summary's Rs. 250.50 ends at 195)
    near(toMm(p.words.filter((w) => w.text === '250.50')[1].xMax), 197);
    // The register's issue date and cheque date, both short; the number column counts down.
    expect(p.words.filter((w) => w.text === '26-12-19')).toHaveLength(3);
    expect(p.words.filter((w) => w.text === '26-12-20')).toHaveLength(3);
    near(wordAt(p, 'Cancelled').left, 120);
    near(wordAt(p, 'Generated').left, 15);
  });

  it('spills 40 rows onto a second page without repeating the head, and moves the footer when it would fall low', async () => {
    const rows = Array.from({ length: 40 }, (_, i) => cheque(i + 1));
    const { pages } = readPdf(await buildTransactionReportPdf(rows, { from: null, to: null }, HISTORY_LAYOUT));
    expect(pages).toHaveLength(2);
    // 75 + 28 * 7 = 271 > 270: page one holds 27 rows (40 .. 14), page two starts at y 20 with 13.
    const second = pages[1];
    expect(second.words.some((w) => w.text === 'Payee')).toBe(true);
    expect(second.words.some((w) => w.text === 'Amount')).toBe(false);
    near(wordAt(second, '13').bottom, 20 + 3.5 + 1.3, 2);
    near(wordAt(second, 'Generated').bottom, 20 + 13 * 7 + 25, 1.5);
    expect(pages[0].words.map((w) => w.text)).toContain('27');

    // 36 rows end at y 271 on page two... a footer at y > 275 goes to a fresh page at y 30.
    const many = Array.from({ length: 27 + 33 }, (_, i) => cheque(i + 1));
    const moved = readPdf(await buildTransactionReportPdf(many, { from: null, to: null }, HISTORY_LAYOUT)).pages;
    expect(moved).toHaveLength(3);
    expect(moved[2].words.map((w) => w.text).slice(0, 3)).toEqual(['Generated', 'automatically', 'by']);
    near(wordAt(moved[2], 'Generated').bottom, 30, 1.5);
  });

  it('writes the history layout with the stored date and six columns', async () => {
    const { pages } = readPdf(await buildTransactionReportPdf([cheque(1)], { from: null, to: null }, HISTORY_LAYOUT));
    const p = pages[0];
    near(wordAt(p, '2026-12-20').left, 26);
    near(wordAt(p, 'Payee').left, 114);
    expect(p.words.some((w) => w.text === 'Issue')).toBe(false);
  });
});

describe('payees summary', () => {
  it('cuts the bank list at 25 characters and counts the payees', async () => {
    const cards = [
      { name: 'Lanka Traders', activeCount: 3, totalAmount: 4500, bankBreakdown: { 'Bank of Ceylon': {}, "People's Bank": {}, HNB: {} } },
      { name: 'Cash', activeCount: 0, totalAmount: 0, bankBreakdown: {} },
    ];
    const { pages, text } = readPdf(await buildPayeesSummaryPdf(cards));
    expect(pages).toHaveLength(1);
    expect(text).toContain("Bank of Ceylon, People's ...");
    expect(text).toContain('None');
    expect(text).toContain('3 Issued');
    near(wordAt(pages[0], '4,500.00').right, 195);
  });
});

describe('payment voucher', () => {
  it('lays out the head, the lines and the total on one A4 page', async () => {
    const branding = { companyName: 'Blue River Traders (Pvt) Ltd', companyAddress: '12 Main Street, Colombo', companyContact: '011 2345678', companyEmail: '' };
    const { pages } = readPdf(await voucherDocument(voucher(), branding));
    expect(pages).toHaveLength(1);
    const p = pages[0];
    near(p.width, A4.width);
    near(wordAt(p, 'BLUE').bottom, 8, 1.5);
    near(wordAt(p, 'VOUCHER').bottom, 8 + 4.5 + 4.5 + 6, 1.5);
    near(wordAt(p, 'BRT-482915').left, 160);
    near(wordAt(p, '1,000.00').right, 190);
    near(wordAt(p, '499.995').right, 190);
    near(wordAt(p, 'TOTAL').left, 130);
    near(wordAt(p, '1,500.00').right, 190);
    near(wordAt(p, 'Prepared').left, 32);
    expect(p.words.map((w) => w.text).join(' ')).toContain('12 Main Street, Colombo | 011 2345678');
  });

  it('continues lines that do not fit onto a second page with the total after them', async () => {
    const lines = Array.from({ length: 40 }, (_, i) => ({ desc: `Item ${i + 1}`, amt: '10' }));
    const { pages } = readPdf(await voucherDocument(voucher({ lines, amount: 400, totalAmt: 400 }), {}));
    expect(pages).toHaveLength(2);
    const all = pages.flatMap((p) => p.words.map((w) => w.text));
    for (let i = 1; i <= 40; i++) expect(all).toContain(String(i));
    expect(pages[1].words.some((w) => w.text === 'TOTAL')).toBe(true);
  });

  it('prints N/A for missing cheque details and skips an unreadable logo', async () => {
    const { pages } = readPdf(await voucherDocument(voucher({ payee: '', bank: '' }), { voucherLogo: { file: 'data:image/png;base64,AAAA' } }));
    expect(pages[0].words.filter((w) => w.text === 'N/A')).toHaveLength(2);
    near(wordAt(pages[0], 'PAYMENT').bottom, 8 + 2 + 6, 1.5);
  });

  it('writes Sinhala and Tamil names so that they read back as the same text', async () => {
    const payee = 'සුනිල් පෙරේරා';
    const desc = 'கணக்கு கட்டணம்';
    const { text } = readPdf(await voucherDocument(voucher({ payee, lines: [{ desc, amt: '1500' }] }), { companyName: 'ලංකා Traders' }));
    expect(text).toContain(payee);
    expect(text).toContain(desc);
    expect(text).toContain('ලංකා TRADERS');
  });
});

describe('fitTextWidth', () => {
  it('keeps a text that fits and cuts one that does not to the longest start with "..."', async () => {
    const doc = await newA4();
    doc.setFontSize(9);
    expect(fitTextWidth(doc, 'Short name', 50)).toBe('Short name');
    expect(fitTextWidth(doc, undefined, 10)).toBe('');
    const long = 'W'.repeat(40);
    const cut = fitTextWidth(doc, long, 46);
    expect(cut).toMatch(/^W+\.\.\.$/);
    expect(doc.getTextWidth(cut)).toBeLessThanOrEqual(46);
    expect(doc.getTextWidth(`W${cut}`)).toBeGreaterThan(46);
    expect(fitTextWidth(doc, 'Word  with blanks', doc.getTextWidth('Word ...'))).toBe('Word...');
    expect(fitTextWidth(doc, 'WWWW', 0.5)).toBe('...');
  });
});

describe('cells a reader needs whole', () => {
  // A word's box on the page is as high as its size.
  const height = (w: { top: number; bottom: number }) => w.bottom - w.top;

  it('keeps row number 100,000 and large amounts whole in the register, smaller within their columns', async () => {
    const rows = Array.from({ length: 100_000 }, (_, i) => cheque(i + 1, i === 0 ? { amount: 987654321098.76 } : {}));
    const { pages } = readPdf(await buildTransactionReportPdf(rows, { from: null, to: null }, REGISTER_LAYOUT), [1, 1]);
    const p = pages[0];
    const row = p.words.find((w) => w.text === '100000' && toMm(w.xMin) < 30)!;
    const first = { left: toMm(row.xMin), right: toMm(row.xMax), top: toMm(row.yMin), bottom: toMm(row.yMax) };
    // The "#" column runs from the table's edge at 10 mm to its line at 20 mm.
    expect(first.left).toBeGreaterThanOrEqual(10);
    expect(first.right).toBeLessThanOrEqual(20);
    expect(height(first)).toBeLessThan(height(wordAt(p, '26-12-19')));
    expect(p.words.some((w) => w.text.includes('...'))).toBe(false);
    // A number that fits keeps its place and size.
    near(wordAt(p, '99999').left, 13, 0.6);
    const amount = wordAt(p, '987,654,321,098.76');
    near(amount.right, 197, 0.6);
    expect(amount.left).toBeGreaterThanOrEqual(168);
    near(wordAt(p, '26-12-20').left, 43, 0.6);
  }, 120_000);

  it("keeps the payees summary's numbers whole and cuts only the name", async () => {
    const cards = [{ name: 'W'.repeat(60), activeCount: 123456789, totalAmount: 98765432109876.5, bankBreakdown: { 'Bank of Ceylon': {}, "People's Bank": {} } }];
    const { text } = readPdf(await buildPayeesSummaryPdf(cards));
    expect(text).toContain('123456789 Issued');
    expect(text).toContain('98,765,432,109,876.50');
    expect(text).toMatch(/W+\.\.\./);
  });

  it.each([
    // text, width, slack: what writeWhole does at 8 pt
    ['fits', '1234', 20, 0, { size: 8, shift: 0 }],
    ['smaller to fit', '123456', 8, 0, { size: 'fit', shift: 0 }],
    ['6 pt, then into its slack', '1234567890', 10, 3, { size: MIN_CELL_SIZE, shift: 'over' }],
    ['6 pt, slack spent, runs over', '123456789012345', 10, 1, { size: MIN_CELL_SIZE, shift: 1 }],
  ] as const)('%s', async (_, text, width, slack, want) => {
    const doc = await newA4();
    doc.setFontSize(8);
    const natural = textWidth(doc, text);
    writeWhole(doc, text, 50, 50, width, 'left', slack);
    expect(doc.getFontSize()).toBe(8);
    doc.text('0', 50, 100);
    const { pages } = readPdf(doc);
    const w = wordAt(pages[0], text);
    const size = want.size === 'fit' ? (8 * width) / natural : want.size;
    near(height(w) / height(wordAt(pages[0], '0')), size / 8, 0.03);
    const drawnWidth = (natural * size) / 8;
    const shift = want.shift === 'over' ? drawnWidth - width : want.shift;
    near(w.left, 50 - shift, 0.3);
  });
});

describe('optional renderers of the PDF library', () => {
  it('all resolve to one module that refuses with its text', async () => {
    for (const name of ['html2canvas', 'dompurify', 'canvg']) {
      const mod = (await import(/* @vite-ignore */ name)) as { default: () => unknown };
      expect(() => mod.default()).toThrow(NOT_BUNDLED);
    }
  });
});
