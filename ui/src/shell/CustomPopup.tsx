// The page's one message and confirmation popup. The main window owns the request: it shows a
// popup by setting a PopupRequest and hides it by setting null.
import { useEffect, useRef } from 'react';
import type { KeyboardEvent as ReactKeyboardEvent, MouseEvent as ReactMouseEvent } from 'react';
import { translateText, type TFunction } from '../i18n';
import { CheckCircleIcon, InfoIcon } from './icons';

export interface PopupRequest {
  // "confirm": two buttons; "error": red message; anything else: green message.
  type?: 'confirm' | 'error' | 'info' | 'success' | 'warning' | (string & {});
  title: string;
  message: string;
  confirmText?: string;
  cancelText?: string;
  onConfirm?: () => void;
  onCancel?: () => void;
}

export interface CustomPopupProps {
  popup: PopupRequest | null;
  onClose: () => void;
  t?: TFunction;
}

const FOCUS_DELAY_MS = 50;

export default function CustomPopup({ popup, onClose, t = translateText }: CustomPopupProps) {
  const buttonRef = useRef<HTMLButtonElement>(null);
  // The key listener reads the latest props without being re-attached on every render.
  const latest = useRef({ popup, onClose });
  latest.current = { popup, onClose };

  useEffect(() => {
    if (!popup) return;
    const onKey = (e: KeyboardEvent) => {
      const { popup: p, onClose: close } = latest.current;
      if (!p) return;
      const confirm = p.type === 'confirm';
      if (e.key === 'Escape') {
        e.preventDefault();
        if (confirm && p.onCancel) p.onCancel();
        else close();
      } else if (e.key === 'Enter') {
        // A focused button activates itself; answering here too would run the wrong action.
        if (document.activeElement instanceof HTMLButtonElement) return;
        e.preventDefault();
        if (confirm && p.onConfirm) p.onConfirm();
        else close();
      }
    };
    window.addEventListener('keydown', onKey);
    const timer = window.setTimeout(() => buttonRef.current?.focus(), FOCUS_DELAY_MS);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.clearTimeout(timer);
    };
  }, [popup]);

  if (!popup) return null;
  const confirm = popup.type === 'confirm';
  const tone = confirm ? 'confirm' : popup.type === 'error' ? 'error' : 'success';

  const closeFrom = (e: ReactMouseEvent<HTMLButtonElement> | ReactKeyboardEvent<HTMLButtonElement>) => {
    e.preventDefault();
    e.stopPropagation();
    e.currentTarget.blur();
    onClose();
  };

  return (
    <div className="modal-overlay vk-popup-overlay">
      <div className="vk-popup-card" role={confirm ? 'alertdialog' : 'dialog'} aria-modal="true" aria-label={popup.title}>
        <div className={`vk-popup-icon vk-popup-icon--${tone}`}>
          {confirm ? <InfoIcon size={26} /> : <CheckCircleIcon size={26} />}
        </div>
        <h3 className="vk-popup-title">{popup.title}</h3>
        <p className="vk-popup-message">{popup.message}</p>
        {confirm ? (
          <div className="vk-dialog-actions">
            <button
              type="button"
              className="vk-btn vk-btn--outline"
              onClick={() => (popup.onCancel ?? onClose)()}
            >
              {popup.cancelText ?? t('btnCancel')}
            </button>
            <button
              type="button"
              ref={buttonRef}
              className="vk-btn vk-btn--primary"
              onClick={() => (popup.onConfirm ?? onClose)()}
            >
              {popup.confirmText ?? t('printCheque')}
            </button>
          </div>
        ) : (
          <button
            type="button"
            ref={buttonRef}
            className="vk-btn vk-btn--primary vk-btn--block"
            onClick={closeFrom}
            onKeyDown={(e) => {
              if (e.key === 'Enter' || e.key === ' ') closeFrom(e);
            }}
          >
            {popup.confirmText ?? t('btnOk')}
          </button>
        )}
      </div>
    </div>
  );
}
