// The voucher actions and PDF buttons that the reports dialog shows, and the voucher dialogs
// they open. The stored vouchers are read once when the reports dialog opens; a saved voucher
// joins them at once, so its row offers View & Reprint.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { invoke } from '../shell/invoke';
import { exportPayeesPdf, exportRegisterPdf, printPayeesPdf, printRegisterPdf } from './pdfActions';
import type { PayeeCardLike, ReportRange } from './pdf/reportPdf';
import type { VoucherData, VoucherMap } from './voucher';
import { VoucherCreateIcon, VoucherViewIcon } from './icons';
import VoucherCreateDialog from './VoucherCreateDialog';
import VoucherViewDialog from './VoucherViewDialog';

export interface VoucherSlotsOptions {
  open: boolean;
  t: TFunction;
  logo: string;
  onPopup: (popup: PopupRequest | null) => void;
}

export function useVoucherSlots({ open, t, logo, onPopup }: VoucherSlotsOptions) {
  const [stored, setStored] = useState<VoucherMap>({});
  const [creating, setCreating] = useState<ChequeRow | null>(null);
  const [viewing, setViewing] = useState<VoucherData | null>(null);

  useEffect(() => {
    if (!open) {
      setCreating(null);
      setViewing(null);
      return;
    }
    let live = true;
    invoke('get_vouchers', {}).then(
      (answer) => {
        if (live && answer && typeof answer === 'object' && !Array.isArray(answer)) setStored(answer as VoucherMap);
      },
      (e) => console.error('Failed to load saved vouchers:', e),
    );
    return () => {
      live = false;
    };
  }, [open]);

  const layers = useRef({ creating, viewing });
  layers.current = { creating, viewing };
  // The reports dialog's Escape: the view dialog first, then the creation dialog.
  const escapeLayer = useCallback(() => {
    if (layers.current.viewing) setViewing(null);
    else if (layers.current.creating) setCreating(null);
    else return false;
    return true;
  }, []);

  const pdf = useMemo(() => ({ logo, t, onPopup }), [logo, t, onPopup]);
  const slots = useMemo(
    () => ({
      rowActions: (row: ChequeRow, voucher: { vchNo?: unknown } | undefined) => {
        const v = (voucher as VoucherData | undefined) ?? stored[String(row.id)];
        return v ? (
          <button type="button" className="rpt-act rpt-act--voucher" title={t('viewVoucherTooltip')} aria-label={t('viewVoucherTooltip')} onClick={() => setViewing(v)}>
            <VoucherViewIcon />
          </button>
        ) : (
          <button type="button" className="rpt-act rpt-act--voucher" title={t('createVoucherTooltip')} aria-label={t('createVoucherTooltip')} onClick={() => setCreating(row)}>
            <VoucherCreateIcon />
          </button>
        );
      },
      chequeFooter: (rows: readonly ChequeRow[], range: ReportRange = { from: null, to: null }) => (
        <>
          <button type="button" className="vk-btn vk-btn--neutral" onClick={() => void exportRegisterPdf(rows, range, pdf)}>
            {t('btnExportPdf')}
          </button>
          <button type="button" className="vk-btn vk-btn--primary" onClick={() => void printRegisterPdf(rows, range, pdf)}>
            {t('btnPrintReport')}
          </button>
        </>
      ),
      payeeFooter: (cards: readonly PayeeCardLike[]) => (
        <>
          <button type="button" className="vk-btn vk-btn--neutral" onClick={() => void exportPayeesPdf(cards, pdf)}>
            {t('btnExportPayeesPdf')}
          </button>
          <button type="button" className="vk-btn vk-btn--primary" onClick={() => void printPayeesPdf(cards, pdf)}>
            {t('btnPrintPayees')}
          </button>
        </>
      ),
      escapeLayer,
    }),
    [stored, t, pdf, escapeLayer],
  );

  const dialogs = (
    <>
      {creating && (
        <VoucherCreateDialog
          t={t}
          cheque={creating}
          vouchers={stored}
          onSaved={(id, v) => setStored((m) => ({ ...m, [String(id)]: v }))}
          onClose={() => setCreating(null)}
          onPopup={onPopup}
        />
      )}
      {viewing && <VoucherViewDialog t={t} voucher={viewing} onClose={() => setViewing(null)} onPopup={onPopup} />}
    </>
  );

  return { slots, dialogs, stored };
}
