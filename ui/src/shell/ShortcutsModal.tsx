// The keyboard-shortcut map. It only shows the keys; the main window handles them.
import { useEffect } from 'react';
import { translateText, type TFunction } from '../i18n';
import { CloseIcon, KeyboardIcon } from './icons';

export interface ShortcutsModalProps {
  onClose: () => void;
  t?: TFunction;
}

const SECTIONS: { title: string; color: string; entries: [string, string][] }[] = [
  {
    title: 'shortcutCatNavigation',
    color: '#0284c7',
    entries: [
      ['shortcutBank', 'Alt + B'],
      ['shortcutDirectOrders', 'Alt + O'],
      ['shortcutNextField', 'Tab'],
      ['shortcutPrevField', 'Shift + Tab'],
      ['shortcutToggle', '↑ / ↓ Arrow'],
    ],
  },
  {
    title: 'shortcutCatCheque',
    color: '#10b981',
    entries: [
      ['shortcutPrint', 'Enter'],
      ['shortcutClear', 'Alt + C'],
    ],
  },
  {
    title: 'shortcutCatModals',
    color: '#6366f1',
    entries: [
      ['shortcutReports', 'Alt + R'],
      ['shortcutSettings', 'Alt + S'],
      ['shortcutCloseModal', 'Escape (Esc)'],
    ],
  },
];

export default function ShortcutsModal({ onClose, t = translateText }: ShortcutsModalProps) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  return (
    <div className="modal-overlay shortcuts-overlay" onClick={onClose}>
      <div
        className="shortcuts-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="shortcuts-title"
        onClick={(e) => e.stopPropagation()}
      >
        <div className="calib-header-dark">
          <span className="calib-header-title" id="shortcuts-title">
            <KeyboardIcon size={18} />
            {t('shortcutsTitle')}
          </span>
          <button type="button" className="calib-close-btn" title={t('btnClose')} aria-label={t('btnClose')} onClick={onClose}>
            <CloseIcon size={16} />
          </button>
        </div>
        <div className="shortcuts-body">
          {SECTIONS.map((s) => (
            <section key={s.title} className="shortcuts-section">
              <h4 className="shortcuts-section-title" style={{ color: s.color }}>
                {t(s.title)}
              </h4>
              <div className="shortcuts-grid">
                {s.entries.map(([label, keys]) => (
                  <div key={label} className="shortcuts-entry">
                    <span className="shortcuts-label">{t(label)}</span>
                    <kbd className="shortcuts-keys">{keys}</kbd>
                  </div>
                ))}
              </div>
            </section>
          ))}
        </div>
        <div className="shortcuts-footer">
          <span className="shortcuts-tip">{t('shortcutTip')}</span>
          <button type="button" className="ui-btn ui-btn--primary" onClick={onClose}>
            {t('btnGotIt')}
          </button>
        </div>
      </div>
    </div>
  );
}
