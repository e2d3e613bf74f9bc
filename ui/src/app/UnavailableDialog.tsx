// Stands where a dialog of a feature this version does not have yet will open: it says so
// plainly and changes nothing.
import type { TFunction } from '../i18n';

export interface UnavailableDialogProps {
  t: TFunction;
  name: string;
  onClose: () => void;
}

export default function UnavailableDialog({ t, name, onClose }: UnavailableDialogProps) {
  return (
    <div className="modal-overlay" role="dialog" aria-modal="true" aria-label={t('dialogUnavailableTitle')} style={{ zIndex: 9000 }} onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className="vk-dialog-card unavailable-dialog">
        <h3>{t('dialogUnavailableTitle')}</h3>
        <p>{t('dialogUnavailableMsg', { name })}</p>
        <div className="vk-dialog-actions">
          <button type="button" className="vk-btn vk-btn--primary vk-btn--block" onClick={onClose}>
            {t('btnClose')}
          </button>
        </div>
      </div>
    </div>
  );
}
