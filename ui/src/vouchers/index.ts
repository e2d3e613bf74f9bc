// What the reports dialog uses of the vouchers and the PDF documents.
export { default as VoucherCreateDialog } from './VoucherCreateDialog';
export { default as VoucherViewDialog } from './VoucherViewDialog';
export { exportPayeesPdf, exportRegisterPdf, printPayeesPdf, printRegisterPdf } from './pdfActions';
export type { VoucherData, VoucherMap } from './voucher';
export { useVoucherSlots } from './useVoucherSlots';
