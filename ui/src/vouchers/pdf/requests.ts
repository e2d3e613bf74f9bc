// What a document is built from, as plain data that crosses to the PDF worker, and the build
// itself. The answer is the document as base64, the form the shell's save and print commands
// take, so the page's thread never encodes it.
import type { ChequeRow } from '../../app/chequeForm';
import type { VoucherData } from '../voucher';
import type { PdfDoc } from './document';
import { buildPayeesSummaryPdf, buildTransactionReportPdf, HISTORY_LAYOUT, loadLogo, REGISTER_LAYOUT, type PayeeCardLike, type ReportRange } from './reportPdf';
import { voucherDocument, type VoucherBranding } from './voucherPdf';

export type PdfRequest =
  | { kind: 'transactionReport'; layout: 'register' | 'history'; range: ReportRange; logo: string }
  | { kind: 'payeesSummary'; logo: string }
  | { kind: 'voucher'; voucher: VoucherData; branding: VoucherBranding };

export interface PdfFile {
  base64: string;
  pages: number;
}

function toBase64(doc: PdfDoc): string {
  try {
    // The library's own output is a byte string already.
    return btoa(doc.output());
  } catch {
    const bytes = new Uint8Array(doc.output('arraybuffer'));
    let bin = '';
    for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(bin);
  }
}

export const pdfFile = (doc: PdfDoc): PdfFile => ({ base64: toBase64(doc), pages: doc.getNumberOfPages() });

// `items` are the rows of a report or the cards of the summary.
export async function buildDocument(request: PdfRequest, items: readonly unknown[]): Promise<PdfDoc> {
  switch (request.kind) {
    case 'transactionReport':
      return buildTransactionReportPdf(
        items as ChequeRow[],
        request.range,
        request.layout === 'history' ? HISTORY_LAYOUT : REGISTER_LAYOUT,
        await loadLogo(request.logo),
      );
    case 'payeesSummary':
      return buildPayeesSummaryPdf(items as PayeeCardLike[], await loadLogo(request.logo));
    case 'voucher':
      return voucherDocument(request.voucher, request.branding);
  }
}

export const buildPdfFile = async (request: PdfRequest, items: readonly unknown[]) => pdfFile(await buildDocument(request, items));
