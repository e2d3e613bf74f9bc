// Saving a PDF through the save dialog and printing one, with the popups the callers show.
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { dialog, fs } from '../shell/native';
import { printPdfInFrame } from './pdf/document';
import { buildPdf } from './pdf/pdfJobs';
import type { PayeeCardLike, ReportRange } from './pdf/reportPdf';
import type { PdfFile } from './pdf/requests';
import { printFailedPopup, saveFailedPopup } from './pdfPopups';

export const PDF_FILTERS = [{ name: 'PDF Document', extensions: ['pdf'] }];

// Offers the save dialog with `fileName`; answers false when the clerk cancelled.
export async function savePdfAs(file: PdfFile, fileName: string): Promise<boolean> {
  const chosen = await dialog.save({ defaultPath: fileName, filters: PDF_FILTERS });
  if (!chosen) return false;
  await fs.writeBase64File(chosen, file.base64);
  return true;
}


export interface HistoryReport {
  rows: readonly ChequeRow[];
  filterOn: boolean;
  from: string;
  to: string;
  logo: string;
  t: TFunction;
  showPopup: (popup: PopupRequest) => void;
}

const historyRange = (h: HistoryReport) => (h.filterOn ? { from: h.from, to: h.to } : { from: null, to: null });
const historyDocument = (h: HistoryReport) => buildPdf({ kind: 'transactionReport', layout: 'history', range: historyRange(h), logo: h.logo }, h.rows);

export async function saveHistoryPdf(h: HistoryReport, nowMs = Date.now()): Promise<void> {
  try {
    const range = historyRange(h);
    const name = `Transaction_Report_${range.from ?? 'All'}_to_${range.to ?? 'All'}_${nowMs}.pdf`;
    if (!(await savePdfAs(await historyDocument(h), name))) return;
    h.showPopup({ type: 'info', title: h.t('pdfSuccessTitle'), message: h.t('pdfReportSavedMsg') });
  } catch (e) {
    console.error('PDF Save Error:', e);
    h.showPopup(saveFailedPopup(h.t, e));
  }
}

export async function printHistoryPdf(h: HistoryReport): Promise<void> {
  try {
    await printPdfInFrame(await historyDocument(h));
  } catch (e) {
    console.error('PDF Print Error:', e);
    h.showPopup(printFailedPopup(h.t));
  }
}

// The reports dialog's buttons: the register of the Cheque Records tab and the payees summary.
export interface ReportsPdf {
  logo: string;
  t: TFunction;
  onPopup: (popup: PopupRequest) => void;
}

async function exportPdf(build: () => Promise<PdfFile>, fileName: string, r: ReportsPdf) {
  try {
    if (!(await savePdfAs(await build(), fileName))) return;
    r.onPopup({ type: 'success', title: r.t('pdfSuccessTitle'), message: r.t('pdfExportedMsg') });
  } catch (e) {
    console.error('PDF export error:', e);
    r.onPopup({ type: 'error', title: r.t('voucherErrorTitle'), message: r.t('pdfExportFailedMsg') });
  }
}

async function printReport(build: () => Promise<PdfFile>, r: ReportsPdf) {
  try {
    await printPdfInFrame(await build());
  } catch (e) {
    console.error('Report print error:', e);
    r.onPopup(printFailedPopup(r.t));
  }
}

const registerPdf = (rows: readonly ChequeRow[], range: ReportRange, r: ReportsPdf) =>
  buildPdf({ kind: 'transactionReport', layout: 'register', range, logo: r.logo }, rows);
const payeesPdf = (cards: readonly PayeeCardLike[], r: ReportsPdf) => buildPdf({ kind: 'payeesSummary', logo: r.logo }, cards);

export const exportRegisterPdf = (rows: readonly ChequeRow[], range: ReportRange, r: ReportsPdf, nowMs = Date.now()) =>
  exportPdf(() => registerPdf(rows, range, r), `Vesk_Cheque_History_${nowMs}.pdf`, r);
export const printRegisterPdf = (rows: readonly ChequeRow[], range: ReportRange, r: ReportsPdf) => printReport(() => registerPdf(rows, range, r), r);
export const exportPayeesPdf = (cards: readonly PayeeCardLike[], r: ReportsPdf, nowMs = Date.now()) =>
  exportPdf(() => payeesPdf(cards, r), `Vesk_Payees_Summary_${nowMs}.pdf`, r);
export const printPayeesPdf = (cards: readonly PayeeCardLike[], r: ReportsPdf) => printReport(() => payeesPdf(cards, r), r);
