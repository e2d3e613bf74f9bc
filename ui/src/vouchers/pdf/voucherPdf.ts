// The payment voucher: one A4 page (more when its lines do not fit), with the company's head,
// the cheque's details, the lines and total, and three signature lines.
import { lineAmount, pdfMoney, type VoucherData } from '../voucher';
import { newA4, type PdfDoc } from './document';
import { prepareScriptFonts } from './scriptFonts';
import { fitTextWidth, textWidth, writeText, writeWhole } from './text';

export interface VoucherBranding {
  companyName?: string;
  companyAddress?: string;
  companyEmail?: string;
  companyContact?: string;
  voucherLogo?: { file?: string | null } | null;
}

const LINE_H = 7;
const PAGE_BOTTOM = 270;

const str = (v: unknown) => (typeof v === 'string' ? v : v == null ? '' : String(v));
const orNA = (v: unknown) => str(v) || 'N/A';

function drawLogo(doc: PdfDoc, file: string, y: number): number {
  try {
    const props = doc.getImageProperties(file);
    let w = 48;
    let h = (props.height / props.width) * w;
    if (h > 18) {
      h = 18;
      w = (props.width / props.height) * h;
    }
    doc.addImage(file, props.fileType || 'PNG', 105 - w / 2, y, w, h);
    return y + h + 6.5;
  } catch {
    return y + 2;
  }
}

export async function voucherDocument(v: VoucherData, branding: VoucherBranding): Promise<PdfDoc> {
  const doc = await newA4();
  const lines = Array.isArray(v.lines) ? v.lines : [];
  const company = str(branding.companyName).trim();
  const contact = [branding.companyAddress, branding.companyContact, branding.companyEmail].map(str).filter((s) => s.trim());
  await prepareScriptFonts(doc, [company, ...contact, v.payee, v.bank, v.chequeNo, ...lines.map((l) => l?.desc)]);

  let y = 8;
  const logo = branding.voucherLogo?.file;
  if (logo) y = drawLogo(doc, logo, y);
  if (company) {
    doc.setFont('helvetica', 'bold');
    doc.setFontSize(14);
    doc.setTextColor(15, 42, 74);
    writeText(doc, company.toUpperCase(), 105, y, 'center');
    y += 4.5;
  }
  if (contact.length) {
    doc.setFont('helvetica', 'normal');
    doc.setFontSize(8.5);
    doc.setTextColor(80, 80, 80);
    writeText(doc, contact.join('  |  '), 105, y, 'center');
    y += 4.5;
  }
  doc.setDrawColor(200, 200, 200);
  doc.setLineWidth(0.4);
  doc.line(15, y, 195, y);
  y += 6;

  doc.setTextColor(0, 0, 0);
  doc.setFont('helvetica', 'bold');
  doc.setFontSize(14);
  doc.text('PAYMENT VOUCHER', 105, y, { align: 'center' });
  y += 7.5;

  doc.setFontSize(9.5);
  // A name is fitted to `width` and cut; any other value is kept whole within its column.
  const pair = (label: string, x: number, value: string, vx: number, width?: number) => {
    doc.setFont('helvetica', 'bold');
    doc.text(label, x, y);
    doc.setFont('helvetica', 'normal');
    if (width) writeText(doc, fitTextWidth(doc, value, width), vx, y);
    else writeWhole(doc, value, vx, y, (vx < 135 ? 135 : 195) - vx - 1);
  };
  pair('Date:', 15, str(v.date), 40);
  pair('Voucher No:', 135, str(v.vchNo), 160);
  y += 4.5;
  pair('Time:', 15, str(v.time), 40);
  y += 3.5;
  doc.setLineWidth(0.1);
  doc.setDrawColor(180, 180, 180);
  doc.line(15, y, 195, y);
  y += 5.5;

  pair('Payee Name:', 15, orNA(v.payee), 40, 92);
  pair('Cheque No:', 135, orNA(v.chequeNo), 160);
  y += 4.5;
  pair('Cheque Date:', 15, orNA(v.chequeDate), 40);
  pair('Bank:', 135, orNA(v.bank), 160, 35);
  y += 6.5;

  // Lines that would run past the page continue on the next one.
  doc.setFont('helvetica', 'normal');
  doc.setDrawColor(0, 0, 0);
  for (const line of lines) {
    if (y + LINE_H > PAGE_BOTTOM) {
      doc.addPage();
      y = 20;
    }
    doc.rect(15, y, 180, LINE_H);
    writeText(doc, fitTextWidth(doc, str(line?.desc).trim(), 120), 20, y + 4.8);
    writeWhole(doc, pdfMoney(lineAmount(str(line?.amt))), 190, y + 4.8, 190 - 140 - 1, 'right', 195 - 190 - 0.5);
    y += LINE_H;
  }
  if (y + LINE_H > PAGE_BOTTOM) {
    doc.addPage();
    y = 20;
  }
  doc.setFont('helvetica', 'bold');
  doc.rect(15, y, 180, LINE_H);
  doc.text('TOTAL AMOUNT:', 130, y + 4.8);
  writeWhole(doc, pdfMoney(v.amount), 190, y + 4.8, 190 - (130 + textWidth(doc, 'TOTAL AMOUNT:') + 2), 'right', 195 - 190 - 0.5);
  y += 25;
  if (y + 5 > 287) {
    doc.addPage();
    y = 30;
  }

  doc.setFont('helvetica', 'normal');
  doc.setFontSize(8.5);
  doc.setLineWidth(0.1);
  doc.setDrawColor(150, 150, 150);
  for (const [from, to] of [[20, 65], [82, 127], [145, 190]]) doc.line(from, y, to, y);
  doc.text('Prepared By', 32, y + 5);
  doc.text('Authorized By', 92, y + 5);
  doc.text('Received By', 157, y + 5);
  return doc;
}
