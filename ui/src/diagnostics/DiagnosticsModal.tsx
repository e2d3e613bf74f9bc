// A snapshot of the installation for the maker's support: shown in short, copied or saved as text.
import { useEffect, useId, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { translateText, type TFunction } from '../i18n';
import { feedModeLabel } from '../printer/profiles';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { ChevronDownIcon, CloseIcon } from '../shell/icons';
import { LineIcon } from '../cheque/icons';
import { clipboard, dialog, fs, opener, path } from '../shell/native';
import { countText, diagnosticsFileName, sizeText, type Diagnostics } from './diagnostics';
import './diagnostics.css';

export interface DiagnosticsModalProps {
  onClose: () => void;
  lang?: string;
  t?: TFunction;
}

type Status = { kind: 'ok' | 'error'; message: string; path?: string } | null;

const PulseIcon = () => (
  <LineIcon size={18}>
    <path d="M22 12h-4l-3 9L9 3l-3 9H2" />
  </LineIcon>
);

export default function DiagnosticsModal({ onClose, lang = 'en', t = translateText }: DiagnosticsModalProps) {
  const titleId = useId();
  const [report, setReport] = useState<Diagnostics | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [detailsOpen, setDetailsOpen] = useState(false);
  const [status, setStatus] = useState<Status>(null);
  const closeRef = useRef<HTMLButtonElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useEffect(() => {
    let current = true;
    setReport(null);
    setLoadError(null);
    invoke('diagnostics_report', { uiLang: lang })
      .then((r) => current && setReport(r as unknown as Diagnostics))
      .catch((e) => current && setLoadError(errorWords(e, t)));
    return () => {
      current = false;
    };
  }, [lang]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      onCloseRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    closeRef.current?.focus();
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const copy = async () => {
    if (!report) return;
    try {
      await clipboard.writeText(report.text);
      setStatus({ kind: 'ok', message: t('diagCopied') });
    } catch (e) {
      setStatus({ kind: 'error', message: errorWords(e, t) });
    }
  };

  const save = async () => {
    if (!report) return;
    try {
      const name = diagnosticsFileName();
      let defaultPath = name;
      try {
        defaultPath = await path.join(await invoke('ensure_backup_dir', {}), name);
      } catch {
        defaultPath = name;
      }
      const chosen = await dialog.save({ defaultPath, filters: [{ name: 'Text', extensions: ['txt'] }] });
      if (!chosen) return;
      await fs.writeTextFile(chosen, report.text);
      setStatus({ kind: 'ok', message: t('diagSaved'), path: chosen });
    } catch (e) {
      setStatus({ kind: 'error', message: errorWords(e, t) });
    }
  };

  const winPrinters = () => {
    if (!report) return '';
    if (report.printersError) return t('diagPrintersError');
    if (!report.printers.length) return '—';
    return report.printers.map((p) => (p.isDefault ? `${p.name} (${t('diagDefault')})` : p.name)).join(', ');
  };

  const body = () => {
    if (loadError !== null) return <div className="psw-notice warn diag-notice">{t('diagLoadError', { error: loadError })}</div>;
    if (!report)
      return (
        <div className="diag-loading">
          <span className="diag-spinner" aria-hidden="true" />
          {t('diagLoading')}
        </div>
      );
    return (
      <>
        <dl className="diag-grid">
          <dt>{t('diagAppVersion')}</dt>
          <dd>{report.appVersion}</dd>
          <dt>Windows</dt>
          <dd>{report.windows}</dd>
          <dt>WebView2</dt>
          <dd>{report.webview2}</dd>
        </dl>
        <h4 className="diag-heading">{t('diagPrinters')}</h4>
        {report.profiles.length === 0 ? (
          <p className="diag-muted">{t('diagNoProfiles')}</p>
        ) : (
          <ul className="diag-profiles">
            {report.profiles.map((p, i) => {
              const printer = p.printerName || t('windowsDefaultPrinter');
              const details = [printer, feedModeLabel(p.feedMode, t)];
              if (p.paper === 'cheque' || p.paper === 'cheque-legacy') details.push('178×90');
              return (
                <li key={i} className="diag-profile">
                  <div className="diag-profile-text">
                    <strong className="diag-ellipsis">{p.name || printer}</strong>
                    <small className="diag-ellipsis">{details.join(' · ')}</small>
                  </div>
                  <div className="diag-pills">
                    {p.isDefault && <span className="psw-pill diag-pill">{t('diagDefault')}</span>}
                    {p.calibrated && <span className="psw-pill diag-pill">{t('diagCalibrated')}</span>}
                    {!p.installed && <span className="psw-pill diag-pill warn">{t('diagNotInstalled')}</span>}
                  </div>
                </li>
              );
            })}
          </ul>
        )}
        <p className="diag-line">
          {t('diagWinPrinters')}: {winPrinters()}
        </p>
        <h4 className="diag-heading">{t('diagDatabase')}</h4>
        <p className="diag-line">
          {t('diagDbLine', {
            size: sizeText(report.dbBytes ?? 0),
            cheques: countText(report.cheques),
            vouchers: countText(report.vouchers),
            payees: countText(report.payees),
            layouts: countText(report.layouts),
          })}
        </p>
        <h4 className="diag-heading">{t('diagErrors')}</h4>
        {!report.errorTotal ? (
          <p className="diag-line">{t('diagErrorsNone')}</p>
        ) : (
          <>
            <p className="diag-line">
              {t('diagErrorsCount', { n: countText(report.errorTotal) })}{' '}
              <button type="button" className="diag-link" aria-expanded={detailsOpen} onClick={() => setDetailsOpen((o) => !o)}>
                {t(detailsOpen ? 'diagHideDetails' : 'diagShowDetails')}
                <span className={`diag-chevron${detailsOpen ? ' open' : ''}`}>
                  <ChevronDownIcon size={14} />
                </span>
              </button>
            </p>
            {detailsOpen && (
              <ul className="diag-errors" tabIndex={0}>
                {report.errors.map((e, i) => (
                  <li key={i}>
                    <span className="diag-mono">{e.time}</span> {e.msg}
                  </li>
                ))}
              </ul>
            )}
          </>
        )}
      </>
    );
  };

  return createPortal(
    <div className="psw-overlay" role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className="psw-modal diag-modal">
        <div className="calib-header-dark">
          <h2 id={titleId} className="diag-title">
            <PulseIcon />
            {t('diagTitle')}
          </h2>
          <button type="button" className="psw-close" title={t('btnClose')} aria-label={t('btnClose')} onClick={onClose}>
            <CloseIcon size={16} />
          </button>
        </div>
        <div className="psw-body">
          <p className="diag-intro">{t('diagIntro')}</p>
          {body()}
        </div>
        {status && (
          <div className={`diag-status ${status.kind}`} role="status">
            <div>{status.message}</div>
            {status.path && (
              <div className="diag-saved">
                <span className="diag-ellipsis diag-path" title={status.path}>
                  {status.path}
                </span>
                <button type="button" className="diag-link" onClick={() => void opener.revealItemInDir(status.path!).catch(() => undefined)}>
                  {t('btnOpenFolder')}
                </button>
              </div>
            )}
          </div>
        )}
        <div className="psw-foot">
          <div className="psw-foot-group diag-foot-left">
            <button type="button" className="psw-btn primary" disabled={!report} onClick={() => void copy()}>
              {t('diagCopy')}
            </button>
            <button type="button" className="psw-btn" disabled={!report} onClick={() => void save()}>
              {t('diagSave')}
            </button>
          </div>
          <button type="button" className="psw-btn" ref={closeRef} onClick={onClose}>
            {t('btnClose')}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
