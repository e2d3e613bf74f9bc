// The offer of the maker's updated layouts for banks that have cheques: tick the banks to take.
import { useState } from 'react';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { RefreshIcon } from '../app/icons';
import type { TFunction } from '../i18n';
import { useEscapeToClose } from '../printer/PrinterSetupWizard';
import '../printer/printer.css';
import './remote.css';

export interface BankUpdateDialogProps {
  banks: readonly string[];
  onApply: (banks: string[]) => Promise<void> | void;
  onNotNow: () => void;
  t: TFunction;
}

export default function BankUpdateDialog({ banks, onApply, onNotNow, t }: BankUpdateDialogProps) {
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set(banks));
  // A later offer while the dialog is open: its new banks come ticked, as every bank does at
  // first; the clerk's choices for the banks already shown stay.
  const [shown, setShown] = useState(banks);
  if (shown !== banks) {
    const added = banks.filter((b) => !shown.includes(b));
    setShown(banks);
    if (added.length) setTicked((current) => new Set([...current, ...added]));
  }
  const [busy, setBusy] = useState(false);
  useEscapeToClose(true, () => {
    if (!busy) onNotNow();
  });

  const toggle = (bank: string) =>
    setTicked((current) => {
      const next = new Set(current);
      if (next.has(bank)) next.delete(bank);
      else next.add(bank);
      return next;
    });

  const apply = async () => {
    setBusy(true);
    try {
      await onApply(banks.filter((b) => ticked.has(b)));
    } finally {
      setBusy(false);
    }
  };

  const onRowKey = (e: ReactKeyboardEvent, bank: string) => {
    if (e.key !== ' ' && e.key !== 'Enter') return;
    e.preventDefault();
    e.stopPropagation();
    toggle(bank);
  };

  return createPortal(
    <div className="psw-overlay" role="dialog" aria-modal="true" aria-label={t('bankUpdTitle')}>
      <div className="psw-modal pcal-modal pcal-narrow">
        <div className="calib-header-dark">
          <h2 className="bupd-title">
            <RefreshIcon size={18} />
            {t('bankUpdTitle')}
          </h2>
        </div>
        <div className="psw-body">
          {banks.length > 1 ? (
            <>
              <p className="psw-sub">{t('bankUpdListMsg')}</p>
              <div className="psw-list" role="group" aria-label={t('bankUpdListMsg')}>
                {banks.map((bank) => {
                  const on = ticked.has(bank);
                  return (
                    <div
                      key={bank}
                      role="checkbox"
                      aria-checked={on}
                      tabIndex={0}
                      className={`psw-row bupd-row${on ? ' sel' : ''}`}
                      onClick={() => toggle(bank)}
                      onKeyDown={(e) => onRowKey(e, bank)}
                    >
                      <span className="bupd-tick" aria-hidden="true">
                        {on ? '✓' : ''}
                      </span>
                      <span className="psw-name">{bank}</span>
                    </div>
                  );
                })}
              </div>
            </>
          ) : (
            <p className="psw-sub">{t('bankUpdMsg', { bank: banks[0] ?? '' })}</p>
          )}
        </div>
        <div className="psw-foot">
          <div className="psw-foot-group">
            <button type="button" className="psw-btn" disabled={busy} onClick={onNotNow}>
              {t('btnNotNow')}
            </button>
            <button type="button" className="psw-btn primary" autoFocus disabled={busy || ticked.size === 0} onClick={() => void apply()}>
              {t('btnApply')}
            </button>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
