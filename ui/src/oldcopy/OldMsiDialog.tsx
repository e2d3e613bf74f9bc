// Offers to remove an older copy of the program that is still installed.
import { useEffect, useId, useRef } from 'react';
import { createPortal } from 'react-dom';
import { translateText, type TFunction } from '../i18n';
import { LineIcon } from '../cheque/icons';
import './oldCopy.css';

export interface OldMsiDialogProps {
  version: string;
  onRemove: () => void;
  onNotNow: () => void;
  onDontAsk: () => void;
  busy?: boolean;
  t?: TFunction;
}

const ScreenCrossIcon = () => (
  <LineIcon size={18}>
    <rect x="2" y="3" width="20" height="14" rx="2" />
    <path d="M8 21h8M12 17v4M9.5 7.5l5 5M14.5 7.5l-5 5" />
  </LineIcon>
);

export default function OldMsiDialog({ version, onRemove, onNotNow, onDontAsk, busy = false, t = translateText }: OldMsiDialogProps) {
  const titleId = useId();
  const removeRef = useRef<HTMLButtonElement>(null);
  const latest = useRef({ onNotNow, busy });
  latest.current = { onNotNow, busy };

  useEffect(() => {
    removeRef.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || latest.current.busy) return;
      e.preventDefault();
      e.stopPropagation();
      latest.current.onNotNow();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  return createPortal(
    <div className="psw-overlay" role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className="psw-modal bud-modal oldmsi-modal">
        <div className="calib-header-dark">
          <h2 id={titleId} className="oldmsi-title">
            <ScreenCrossIcon />
            {t('oldMsiTitle')}
          </h2>
        </div>
        <div className="psw-body bud-body">
          <p className="oldmsi-msg">{t('oldMsiMsg', { version: version || '?' })}</p>
        </div>
        <div className="psw-foot">
          <button type="button" className="psw-btn" disabled={busy} onClick={onDontAsk}>
            {t('oldMsiDontAsk')}
          </button>
          <div className="bud-actions psw-foot-group">
            <button type="button" className="psw-btn" disabled={busy} onClick={onNotNow}>
              {t('btnNotNow')}
            </button>
            <button type="button" className="psw-btn primary" ref={removeRef} disabled={busy} onClick={onRemove}>
              {t('oldMsiRemove')}
            </button>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
