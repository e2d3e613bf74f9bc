// The PIN prompt of a guarded deletion inside the reports dialog (a cheque or a saved payee).
import { useEffect, useRef } from 'react';
import type { ReactNode } from 'react';
import { LockIcon, WarningIcon } from '../cheque/icons';
import type { TFunction } from '../i18n';
import ForgotPinLink from '../pin/ForgotPinLink';
import type { MasterPin } from '../pin/useMasterPin';
import '../pin/masterPin.css';

export const PIN_PROMPT_MAX = 10;

export interface PinPromptProps {
  t: TFunction;
  title: string;
  children: ReactNode;
  pin: string;
  error: string;
  busy: boolean;
  masterPin: MasterPin;
  onPin: (pin: string) => void;
  onConfirm: () => void;
  onCancel: () => void;
}

export default function PinPrompt({ t, title, children, pin, error, busy, masterPin, onPin, onConfirm, onCancel }: PinPromptProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    const timer = window.setTimeout(() => inputRef.current?.focus(), 50);
    return () => window.clearTimeout(timer);
  }, []);
  return (
    <div className="modal-overlay rpt-pin-overlay" role="dialog" aria-modal="true" aria-label={title}>
      <div className="rpt-pin-card">
        <h3 className="rpt-pin-title">
          <LockIcon size={18} />
          {title}
        </h3>
        <div className="rpt-pin-desc">{children}</div>
        <label className="rpt-pin-label">
          {t('masterPinLabel')}
          <input
            ref={inputRef}
            className="rpt-pin-input"
            type="password"
            autoComplete="off"
            maxLength={PIN_PROMPT_MAX}
            placeholder={t('masterPinPlaceholder')}
            value={pin}
            onChange={(e) => onPin(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return;
              e.preventDefault();
              e.stopPropagation();
              onConfirm();
            }}
          />
        </label>
        {error && (
          <div className="mpin-error" role="alert">
            <WarningIcon size={14} />
            <span>{error}</span>
          </div>
        )}
        <ForgotPinLink masterPin={masterPin} t={t} />
        <div className="vk-dialog-actions">
          <button type="button" className="vk-btn vk-btn--neutral" onClick={onCancel}>
            {t('btnCancel')}
          </button>
          <button type="button" className="vk-btn vk-btn--danger" disabled={busy} onClick={onConfirm}>
            {busy ? t('deleting') : t('btnVerifyDelete')}
          </button>
        </div>
      </div>
    </div>
  );
}
