// The voucher actions and PDF buttons that the reports dialog shows, and the voucher dialogs
// they open. A saved voucher joins the dialog's vouchers at once, so its row offers View & Reprint.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { exportPayeesPdf, exportRegisterPdf, printPayeesPdf, printRegisterPdf } from './pdfActions';
import { usePdfJob } from './usePdfJob';
import type { PayeeCardLike, ReportRange } from './pdf/reportPdf';
import { storedVoucher, type VoucherData, type VoucherMap } from './voucher';
import { VoucherCreateIcon, VoucherViewIcon } from './icons';
import VoucherCreateDialog from './VoucherCreateDialog';
import VoucherViewDialog from './VoucherViewDialog';

export interface VoucherSlotsOptions {
  t: TFunction;
  logo: string;
  onPopup: (popup: PopupRequest | null) => void;
  // The reports dialog's stored vouchers (as the back end answered them), and how a newly saved
  // one joins them.
  vouchers: Readonly<Record<string, { vchNo?: unknown }>>;
  onVoucherSaved: (chequeId: number, voucher: VoucherData) => void;
}

export function useVoucherSlots({ t, logo, onPopup, vouchers, onVoucherSaved }: VoucherSlotsOptions) {
  const [creating, setCreating] = useState<ChequeRow | null>(null);
  const [viewing, setViewing] = useState<VoucherData | null>(null);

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
  const { busy, run } = usePdfJob();
  const pdfButton = (label: string, kind: 'neutral' | 'primary', action: () => Promise<void>) => (
    <button type="button" className={`vk-btn vk-btn--${kind}`} disabled={busy !== null} aria-busy={busy === label || undefined} onClick={() => run(label, action)}>
      {label}
    </button>
  );
  const slots = useMemo(
    () => ({
      rowActions: (row: ChequeRow, voucher: { vchNo?: unknown } | undefined) => {
        const v: unknown = voucher ?? vouchers[String(row.id)];
        return v ? (
          <button type="button" className="rpt-act rpt-act--voucher" title={t('viewVoucherTooltip')} aria-label={t('viewVoucherTooltip')} onClick={() => setViewing(storedVoucher(v))}>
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
          {pdfButton(t('btnExportPdf'), 'neutral', () => exportRegisterPdf(rows, range, pdf))}
          {pdfButton(t('btnPrintReport'), 'primary', () => printRegisterPdf(rows, range, pdf))}
        </>
      ),
      payeeFooter: (cards: readonly PayeeCardLike[]) => (
        <>
          {pdfButton(t('btnExportPayeesPdf'), 'neutral', () => exportPayeesPdf(cards, pdf))}
          {pdfButton(t('btnPrintPayees'), 'primary', () => printPayeesPdf(cards, pdf))}
        </>
      ),
      escapeLayer,
    }),
    [vouchers, t, pdf, escapeLayer, busy, run],
  );

  const dialogs = (
    <>
      {creating && (
        <VoucherCreateDialog
          t={t}
          cheque={creating}
          vouchers={vouchers as VoucherMap}
          onSaved={onVoucherSaved}
          onClose={() => setCreating(null)}
          onPopup={onPopup}
        />
      )}
      {viewing && <VoucherViewDialog t={t} voucher={viewing} onClose={() => setViewing(null)} onPopup={onPopup} />}
    </>
  );

  return { slots, dialogs };
}
