// Creating a voucher for a cheque and printing a stored one.
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { invoke } from '../shell/invoke';
import { printPdfInFrame } from './pdf/document';
import { buildPdf } from './pdf/pdfJobs';
import type { VoucherBranding } from './pdf/voucherPdf';
import { buildVoucherData, makeVoucherNumber, takenVoucherNumbers, type VoucherData, type VoucherLine, type VoucherMap } from './voucher';

export async function readBranding(): Promise<VoucherBranding> {
  const text = await invoke('get_app_setting', { key: 'branding_settings', defaultVal: '{}' });
  const parsed: unknown = JSON.parse(text || '{}');
  return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as VoucherBranding) : {};
}

// Builds the voucher's PDF with the current branding and prints it; throws what went wrong.
export async function printVoucher(v: VoucherData): Promise<void> {
  try {
    await printPdfInFrame(await buildPdf({ kind: 'voucher', voucher: v, branding: await readBranding() }));
  } catch (e) {
    console.error('Voucher print error:', e);
    throw e;
  }
}

// The Reprint Voucher button: a failure is told in the popup.
export async function buildVoucherPdf(v: VoucherData, t: TFunction, onPopup: (p: PopupRequest) => void): Promise<boolean> {
  try {
    await printVoucher(v);
    return true;
  } catch {
    onPopup({ type: 'error', title: t('voucherErrorTitle'), message: t('voucherPdfFailedMsg') });
    return false;
  }
}

// Stores the voucher, then prints it. Answers the stored voucher, or null when nothing was
// stored. A voucher that was stored but not printed is reported as such, never as printed.
export async function createVoucher(
  cheque: ChequeRow,
  lines: readonly VoucherLine[],
  vouchers: VoucherMap,
  t: TFunction,
  onPopup: (p: PopupRequest) => void,
): Promise<VoucherData | null> {
  let voucher: VoucherData;
  try {
    const branding = await readBranding();
    const vchNo = makeVoucherNumber(branding.companyName, vouchers[String(cheque.id)]?.vchNo, takenVoucherNumbers(vouchers));
    voucher = buildVoucherData(cheque, vchNo, lines);
    await invoke('save_payment_voucher', { chequeId: cheque.id, data: voucher });
  } catch (e) {
    console.error('Voucher save error:', e);
    onPopup({ type: 'error', title: t('voucherErrorTitle'), message: t('voucherSaveFailedMsg') });
    return null;
  }
  try {
    await printVoucher(voucher);
    onPopup({ type: 'success', title: t('voucherSavedTitle'), message: t('voucherPrintedMsg', { vchNo: voucher.vchNo }) });
  } catch {
    onPopup({ type: 'error', title: t('voucherSavedTitle'), message: t('voucherNotPrintedMsg', { vchNo: voucher.vchNo }) });
  }
  return voucher;
}
