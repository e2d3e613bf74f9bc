// Sets, changes, upgrades or recovers the master PIN. The back end checks everything again;
// the checks here only spare the clerk a round trip with an obvious mistake.
import { useEffect, useId, useRef, useState } from 'react';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { maker } from '../app/maker';
import { KeyIcon, ShieldIcon, WarningIcon } from '../cheque/icons';
import { translateText, type TFunction } from '../i18n';
import { clipboard } from '../shell/native';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { isPinFormat, PIN_MAX_DIGITS, pinDigits } from './pinErrors';
import './masterPin.css';

export type PinMode = 'set' | 'change' | 'upgrade' | 'recover-code';

export interface MasterPinDialogProps {
  mode: PinMode;
  t?: TFunction;
  // The old PIN sent in "upgrade" mode.
  oldPinPrefill?: string;
  onDone: (newPin: string) => void;
  onCancel: () => void;
  onSwitchMode?: (mode: PinMode) => void;
}

export const PIN_FOCUS_DELAY_MS = 80;
export const COPIED_MS = 2000;

const TEXTS: Record<PinMode, { title: string; desc: string }> = {
  set: { title: 'pinSetTitle', desc: 'pinSetDesc' },
  change: { title: 'pinChangeTitle', desc: 'pinChangeDesc' },
  upgrade: { title: 'pinUpgradeTitle', desc: 'pinUpgradeDesc' },
  'recover-code': { title: 'pinRecoverTitle', desc: 'pinRecoverDesc' },
};

export default function MasterPinDialog({ mode, t = translateText, oldPinPrefill = '', onDone, onCancel, onSwitchMode }: MasterPinDialogProps) {
  const titleId = useId();
  const [oldPin, setOldPin] = useState('');
  const [newPin, setNewPin] = useState('');
  const [confirmPin, setConfirmPin] = useState('');
  const [response, setResponse] = useState('');
  const [requestCode, setRequestCode] = useState('');
  const [copied, setCopied] = useState(false);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const boxRef = useRef<HTMLDivElement>(null);
  const alive = useRef(true);
  const latest = useRef({ onCancel });
  latest.current = { onCancel };

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  // Every mode starts from empty fields, cleared while it renders: cleared in an effect, they
  // could wipe what was typed between the dialog's first paint and that effect.
  const [fieldsMode, setFieldsMode] = useState(mode);
  if (fieldsMode !== mode) {
    setFieldsMode(mode);
    setOldPin('');
    setNewPin('');
    setConfirmPin('');
    setResponse('');
    setRequestCode('');
    setCopied(false);
    setError('');
  }

  // Recovery first needs the request code.
  useEffect(() => {
    let current = true;
    if (mode === 'recover-code') {
      invoke('pin_recovery_request_code', {}).then(
        (code) => current && setRequestCode(typeof code === 'string' ? code : ''),
        (e) => current && setError(errorWords(e, t)),
      );
    }
    const timer = window.setTimeout(() => {
      const target = mode === 'recover-code' ? 'response' : mode === 'change' ? 'old' : 'new';
      boxRef.current?.querySelector<HTMLElement>(`[data-pin-field="${target}"]`)?.focus();
    }, PIN_FOCUS_DELAY_MS);
    return () => {
      current = false;
      window.clearTimeout(timer);
    };
    // The translation function changes with the language; only a new mode starts over.
  }, [mode]);

  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);

  // Capture phase: Escape closes this dialog and nothing beneath it.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      e.stopPropagation();
      latest.current.onCancel();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const save = async () => {
    if (busyRef.current) return;
    setError('');
    if (mode === 'change' && !oldPin.trim()) return setError(t('pinOldRequiredError'));
    if (mode === 'recover-code' && !response.trim()) return setError(t('recoveryResponseRequiredError'));
    if (!isPinFormat(newPin)) return setError(t('pinFormatError'));
    if (confirmPin !== newPin) return setError(t('pinMismatchError'));
    busyRef.current = true;
    setBusy(true);
    try {
      if (mode === 'recover-code') {
        await invoke('pin_recovery_reset', { responseCode: response, newPin });
      } else {
        const old = mode === 'change' ? oldPin : mode === 'upgrade' ? oldPinPrefill : '';
        await invoke('set_master_pin', { newPin, oldPin: old || null });
      }
      busyRef.current = false;
      if (alive.current) setBusy(false);
      onDone(newPin);
    } catch (e) {
      busyRef.current = false;
      if (!alive.current) return;
      setBusy(false);
      setError(errorWords(e, t));
    }
  };

  const copy = () => {
    if (!requestCode) return;
    clipboard.writeText(requestCode).then(
      () => alive.current && setCopied(true),
      () => undefined,
    );
  };

  const onFieldKey = (e: ReactKeyboardEvent) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    e.stopPropagation();
    void save();
  };

  const pinField = (field: 'old' | 'new' | 'confirm', label: string, value: string, set: (v: string) => void) => (
    <div className="mpin-field">
      <label className="mpin-label" htmlFor={`${titleId}-${field}`}>
        {t(label)}
      </label>
      <input
        id={`${titleId}-${field}`}
        data-pin-field={field}
        className="mpin-input"
        type="password"
        inputMode="numeric"
        autoComplete="off"
        maxLength={PIN_MAX_DIGITS}
        value={value}
        onChange={(e) => {
          set(pinDigits(e.target.value));
          setError('');
        }}
        onKeyDown={onFieldKey}
      />
    </div>
  );

  const texts = TEXTS[mode];
  const contact = `${maker.supportPhone} | ${maker.supportEmail}`;

  return createPortal(
    <div className="mpin-overlay modal-overlay" role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className="mpin-box" ref={boxRef}>
        <h3 className="mpin-title" id={titleId}>
          {mode === 'recover-code' ? <KeyIcon size={18} /> : <ShieldIcon size={18} />}
          {t(texts.title)}
        </h3>
        <p className="mpin-desc">{t(texts.desc, { contact })}</p>

        {mode === 'recover-code' && (
          <>
            <div className="mpin-field">
              <span className="mpin-label">{t('pinRecoveryRequestLabel')}</span>
              <div className="mpin-code">
                <span className="mpin-code-text" data-testid="pin-request-code">
                  {requestCode || '…'}
                </span>
                <button type="button" className="mpin-btn" disabled={!requestCode} onClick={copy}>
                  {copied ? t('pinCopied') : t('pinBtnCopy')}
                </button>
              </div>
            </div>
            <div className="mpin-field">
              <label className="mpin-label" htmlFor={`${titleId}-response`}>
                {t('pinRecoveryResponseLabel')}
              </label>
              <textarea
                id={`${titleId}-response`}
                data-pin-field="response"
                className="mpin-input mpin-textarea"
                spellCheck={false}
                value={response}
                onChange={(e) => {
                  setResponse(e.target.value);
                  setError('');
                }}
              />
            </div>
          </>
        )}

        {mode === 'change' && pinField('old', 'pinOldLabel', oldPin, setOldPin)}
        {pinField('new', 'pinNewLabel', newPin, setNewPin)}
        {pinField('confirm', 'pinConfirmLabel', confirmPin, setConfirmPin)}

        {error && (
          <div className="mpin-error" role="alert">
            <WarningIcon size={14} />
            <span>{error}</span>
          </div>
        )}

        {mode === 'change' && (
          <button type="button" className="mpin-link" onClick={() => onSwitchMode?.('recover-code')}>
            {t('pinForgot')}
          </button>
        )}

        <div className="mpin-actions">
          <button type="button" className="mpin-btn" disabled={busy} onClick={onCancel}>
            {mode === 'upgrade' ? t('pinBtnLater') : t('btnCancel')}
          </button>
          <button type="button" className="mpin-btn mpin-btn-primary" disabled={busy} onClick={() => void save()}>
            {busy ? t('pinSaving') : t('pinBtnSave')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
