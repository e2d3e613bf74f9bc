// A stored voucher, with Reprint.
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { buildVoucherPdf } from './printVoucher';
import { usePdfJob } from './usePdfJob';
import { lineAmount, pdfMoney, type VoucherData } from './voucher';
import './vouchers.css';

export interface VoucherViewDialogProps {
  t: TFunction;
  voucher: VoucherData;
  onClose: () => void;
  onPopup: (popup: PopupRequest) => void;
}

export default function VoucherViewDialog({ t, voucher, onClose, onPopup }: VoucherViewDialogProps) {
  const lines = Array.isArray(voucher.lines) ? voucher.lines : [];
  const total = typeof voucher.totalAmt === 'number' ? voucher.totalAmt : voucher.amount;
  const { busy, run } = usePdfJob();
  return (
    <div className="modal-overlay voucher-overlay">
      <div className="voucher-dialog voucher-view" role="dialog" aria-modal="true" aria-label={t('paymentVoucherTitle')}>
        <div className="calib-header-dark">
          <span className="calib-header-title">
            {t('paymentVoucherTitle')} — {voucher.vchNo}
          </span>
          <button type="button" className="calib-close-btn" title={t('btnClose')} onClick={onClose}>
            ✕
          </button>
        </div>
        <dl className="voucher-box">
          <dt>{t('colPayee')}</dt>
          <dd>{voucher.payee}</dd>
          <dt>{t('voucherDate')}</dt>
          <dd>{voucher.date}</dd>
          <dt>{t('colChequeNo')}</dt>
          <dd>{voucher.chequeNo}</dd>
          <dt>{t('colBank')}</dt>
          <dd>{voucher.bank}</dd>
          <dt>{t('chequeAmount')}</dt>
          <dd>Rs. {pdfMoney(voucher.amount)}</dd>
        </dl>
        <div className="voucher-table-wrap">
          <table className="voucher-table">
            <thead>
              <tr>
                <th>{t('description')}</th>
                <th className="num">{t('colAmount')}</th>
              </tr>
            </thead>
            <tbody>
              {lines.map((l, i) => (
                <tr key={i}>
                  <td>{l.desc}</td>
                  <td className="num">{pdfMoney(lineAmount(l.amt))}</td>
                </tr>
              ))}
            </tbody>
            <tfoot>
              <tr>
                <td>{t('totalAmount')}:</td>
                <td className="num">Rs. {pdfMoney(total)}</td>
              </tr>
            </tfoot>
          </table>
        </div>
        <div className="voucher-actions">
          <button type="button" className="vk-btn vk-btn--neutral" onClick={onClose}>
            {t('btnClose')}
          </button>
          <button
            type="button"
            className="vk-btn vk-btn--primary"
            disabled={busy !== null}
            aria-busy={busy !== null || undefined}
            onClick={() => run('reprint', () => buildVoucherPdf(voucher, t, onPopup))}
          >
            {t('btnReprintVoucher')}
          </button>
        </div>
      </div>
    </div>
  );
}
