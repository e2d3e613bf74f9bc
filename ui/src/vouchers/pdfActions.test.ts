import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChequeRow } from '../app/chequeForm';
import { installFakeBridge } from '../test/fakeBridge';
import { printPdfInFrame, PRINT_FRAME_GONE } from './pdf/document';
import { exportPayeesPdf, exportRegisterPdf, printHistoryPdf, printPayeesPdf, saveHistoryPdf } from './pdfActions';

const t = (key: string) => key;
const rows: ChequeRow[] = [{ id: 1, date: '2026-12-20', payee: 'Sunil', bank: 'BOC', chequeNo: '000123', amount: 1500, isCancelled: false, createdAt: '' }];
const fakeDoc = (text: string) => ({ base64: btoa(text), pages: 1 });

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('the history report', () => {
  it('is saved under its file name with the PDF filter, and says so', async () => {
    const bridge = installFakeBridge({ 'plugin:dialog|save': () => '/home/clerk/report.pdf', 'plugin:fs|write_file': () => null });
    const showPopup = vi.fn();
    await saveHistoryPdf({ rows, filterOn: true, from: '2026-12-01', to: '2026-12-19', logo: '', t, showPopup }, 1766137482915);
    expect(bridge.callsOf('plugin:dialog|save')).toEqual([
      { defaultPath: 'Transaction_Report_2026-12-01_to_2026-12-19_1766137482915.pdf', filters: [{ name: 'PDF Document', extensions: ['pdf'] }] },
    ]);
    const [write] = bridge.callsOf('plugin:fs|write_file');
    expect(write.path).toBe('/home/clerk/report.pdf');
    expect(atob(write.data as string).startsWith('%PDF-')).toBe(true);
    expect(showPopup).toHaveBeenCalledWith({ type: 'info', title: 'pdfSuccessTitle', message: 'pdfReportSavedMsg' });
  });

  it('names both bounds All when the filter is off; a cancelled dialog writes nothing', async () => {
    const bridge = installFakeBridge({ 'plugin:dialog|save': () => null });
    const showPopup = vi.fn();
    await saveHistoryPdf({ rows, filterOn: false, from: '2026-12-01', to: '2026-12-19', logo: '', t, showPopup }, 5);
    expect(bridge.callsOf('plugin:dialog|save')[0].defaultPath).toBe('Transaction_Report_All_to_All_5.pdf');
    expect(bridge.callsOf('plugin:fs|write_file')).toEqual([]);
    expect(showPopup).not.toHaveBeenCalled();
  });

  it('shows the write error under Save Failed', async () => {
    installFakeBridge({ 'plugin:dialog|save': () => '/ro/report.pdf', 'plugin:fs|write_file': () => Promise.reject(new Error('failed to open file at path: /ro/report.pdf')) });
    const showPopup = vi.fn();
    await saveHistoryPdf({ rows, filterOn: true, from: 'a', to: 'b', logo: '', t, showPopup });
    expect(showPopup).toHaveBeenCalledWith({ type: 'error', title: 'pdfSaveFailedTitle', message: 'failed to open file at path: /ro/report.pdf' });
  });

  it('is printed through the shell, and a failed print shows Print Failed', async () => {
    const ok = installFakeBridge({ 'plugin:printing|print_pdf': () => null });
    const showPopup = vi.fn();
    await printHistoryPdf({ rows, filterOn: true, from: 'a', to: 'b', logo: '', t, showPopup });
    expect(ok.callsOf('plugin:printing|print_pdf')).toHaveLength(1);
    expect(showPopup).not.toHaveBeenCalled();
    installFakeBridge({ 'plugin:printing|print_pdf': () => Promise.reject('Printer not found') });
    await printHistoryPdf({ rows, filterOn: true, from: 'a', to: 'b', logo: '', t, showPopup });
    expect(showPopup).toHaveBeenCalledWith({ type: 'error', title: 'printFailedTitle', message: 'printFailedMsg' });
  });
});

describe('the reports dialog documents', () => {
  const cards = [{ name: 'Sunil', activeCount: 1, totalAmount: 1500, bankBreakdown: { BOC: {} } }];

  it.each([
    ['register', (r: Parameters<typeof exportRegisterPdf>[2]) => exportRegisterPdf(rows, { from: '', to: '' }, r, 42), 'Vesk_Cheque_History_42.pdf'],
    ['payees', (r: Parameters<typeof exportRegisterPdf>[2]) => exportPayeesPdf(cards, r, 42), 'Vesk_Payees_Summary_42.pdf'],
  ])('the %s export is offered as %s and says so', async (_kind, run, name) => {
    const bridge = installFakeBridge({ 'plugin:dialog|save': () => '/home/clerk/x.pdf', 'plugin:fs|write_file': () => null });
    const onPopup = vi.fn();
    await run({ logo: '', t, onPopup });
    expect(bridge.callsOf('plugin:dialog|save')[0].defaultPath).toBe(name);
    expect(bridge.callsOf('plugin:fs|write_file')).toHaveLength(1);
    expect(onPopup).toHaveBeenCalledWith({ type: 'success', title: 'pdfSuccessTitle', message: 'pdfExportedMsg' });
  });

  it('tells a failed export and a failed print', async () => {
    installFakeBridge({ 'plugin:dialog|save': () => '/ro/x.pdf', 'plugin:fs|write_file': () => Promise.reject('read-only') });
    const onPopup = vi.fn();
    await exportPayeesPdf(cards, { logo: '', t, onPopup });
    expect(onPopup).toHaveBeenLastCalledWith({ type: 'error', title: 'voucherErrorTitle', message: 'pdfExportFailedMsg' });
    installFakeBridge({ 'plugin:printing|print_pdf': () => Promise.reject('Printer not found') });
    await printPayeesPdf(cards, { logo: '', t, onPopup });
    expect(onPopup).toHaveBeenLastCalledWith({ type: 'error', title: 'printFailedTitle', message: 'printFailedMsg' });
  });
});

describe('printPdfInFrame', () => {
  it('lets a newer print replace one that has not reached the printer yet', async () => {
    const bridge = installFakeBridge({ 'plugin:printing|print_pdf': () => null });
    const first = printPdfInFrame(fakeDoc('%PDF-first'));
    const second = printPdfInFrame(fakeDoc('%PDF-second'));
    await expect(first).rejects.toThrow(PRINT_FRAME_GONE);
    await expect(second).resolves.toBeUndefined();
    expect(bridge.callsOf('plugin:printing|print_pdf').map((a) => atob(a.data as string))).toEqual(['%PDF-second']);
  });
});
