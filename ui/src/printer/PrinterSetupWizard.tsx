// The four-step printer set-up: printer, feed, paper, test and save. It only builds the profile;
// the owner stores it.
import { useEffect, useRef, useState } from 'react';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { invoke } from '../shell/invoke';
import { identityCalibration } from './calibration';
import { matchKnownPrinter } from './models';
import { FeedPicture, PaperA4Picture, PaperChequePicture, TestSheetSketch } from './pictures';
import { feedModeLabel, listPrinters } from './profiles';
import { printTestSheet } from './sheets';
import type { FeedMode, PrinterInfo, PrinterProfile, Translate } from './types';
import { feedModes } from './types';
import {
  buildSavedProfile,
  initialWorkingCopy,
  needsReplaceQuestion,
  preselectedPrinter,
  withFeedMode,
  withPaper,
  withPrinter,
} from './wizard';
import type { WorkingProfile } from './wizard';
import './printer.css';

export interface PrinterSetupWizardProps {
  isOpen: boolean;
  profile: PrinterProfile | null;
  onSave: (profile: PrinterProfile) => void;
  onClose: () => void;
  t: Translate;
}

const stepKeys = ['stepPrinter', 'stepFeed', 'stepPaper', 'stepTest'] as const;
const feedHints: Record<FeedMode, string> = {
  centre: 'feedCentreHint',
  side: 'feedSideHint',
  front: 'feedFrontHint',
  dot: 'feedDotHint',
};
const faceLines: Record<FeedMode, string | null> = {
  centre: 'feedFaceInkjet',
  side: 'feedFaceInkjet',
  front: 'feedFaceLaser',
  dot: null,
};

// Click, Enter or Space chooses.
const activate = (run: () => void) => ({
  onClick: run,
  onKeyDown: (e: ReactKeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      run();
    }
  },
});

// Escape closes the top dialog and no one else sees it.
export function useEscapeToClose(active: boolean, onClose: () => void) {
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => {
    if (!active) return undefined;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopImmediatePropagation();
      close.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [active]);
}

export function PrinterSetupWizard({ isOpen, profile, onSave, onClose, t }: PrinterSetupWizardProps) {
  const [step, setStep] = useState(0);
  const [printers, setPrinters] = useState<PrinterInfo[] | null>(null);
  const [copy, setCopy] = useState<WorkingProfile>(() => initialWorkingCopy(profile));
  const [testing, setTesting] = useState(false);
  const [error, setError] = useState('');
  const [askReplace, setAskReplace] = useState(false);
  const profileAtOpen = useRef(profile);
  const runId = useRef(0);

  useEffect(() => {
    if (!isOpen) return;
    const run = ++runId.current;
    profileAtOpen.current = profile;
    setStep(0);
    setError('');
    setAskReplace(false);
    setTesting(false);
    setCopy(initialWorkingCopy(profile));
    setPrinters(null);
    void listPrinters().then((list) => {
      if (run !== runId.current) return;
      setPrinters(list);
      if (!profileAtOpen.current) {
        const name = preselectedPrinter(list);
        if (name) setCopy((c) => withPrinter(c, name));
      }
    });
    // Only a new opening starts again; the profile is read at that moment.
  }, [isOpen]);

  useEscapeToClose(isOpen, onClose);

  if (!isOpen) return null;

  const existing = profileAtOpen.current;
  const known = matchKnownPrinter(copy.printerName);

  const openPreferences = async () => {
    setError('');
    try {
      await invoke('open_printer_preferences', { printerName: copy.printerName });
    } catch (e) {
      console.error('Printer preferences error:', e);
      setError(t('printerPrefsError'));
    }
  };

  const testPrint = async () => {
    setError('');
    setTesting(true);
    try {
      await printTestSheet({ ...copy, calibration: identityCalibration() });
    } catch (e) {
      console.error('Test print error:', e);
    } finally {
      setTesting(false);
    }
  };

  const save = (mode: 'inPlace' | 'asNew') => onSave(buildSavedProfile(existing, copy, mode));
  const requestSave = () => {
    if (needsReplaceQuestion(existing, copy)) setAskReplace(true);
    else save('inPlace');
  };

  const titleId = 'psw-title';
  return createPortal(
    <div className="psw-overlay" role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className="psw-modal">
        <div className="psw-head">
          <h2 id={titleId}>{t('printerSetupTitle')}</h2>
          <button type="button" className="psw-close" aria-label={t('btnClose')} title={t('btnClose')} onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="psw-steps">
          {stepKeys.map((key, i) => (
            <div key={key} className={`psw-step${i < step ? ' done' : ''}${i === step ? ' current' : ''}`} aria-current={i === step ? 'step' : undefined}>
              <div className="psw-step-bar" />
              <div className="psw-step-label">{t(key)}</div>
            </div>
          ))}
        </div>
        <div className="psw-body">
          {step === 0 && (
            <>
              <h3 className="psw-title">{t('choosePrinterTitle')}</h3>
              <p className="psw-sub">{t('choosePrinterSub')}</p>
              <div className="psw-list" role="radiogroup" aria-label={t('choosePrinterTitle')}>
                {printers === null ? (
                  <div className="psw-list-msg">…</div>
                ) : printers.length === 0 ? (
                  <div className="psw-list-msg">{t('printerListEmpty')}</div>
                ) : (
                  printers.map((p) => {
                    const selected = p.name === copy.printerName;
                    return (
                      <div
                        key={p.name}
                        className={`psw-row${selected ? ' sel' : ''}`}
                        role="radio"
                        aria-checked={selected}
                        tabIndex={0}
                        {...activate(() => setCopy((c) => withPrinter(c, p.name)))}
                      >
                        <span className="psw-radio" />
                        <span className="psw-name" title={p.name}>
                          {p.name}
                        </span>
                        {p.isDefault && <span className="psw-pill">{t('defaultBadge')}</span>}
                      </div>
                    );
                  })
                )}
              </div>
              {known && (
                <div className={`psw-notice ${known.verified ? 'ok' : 'warn'}`} role="status">
                  {known.verified ? `✓ ${t('knownVerified')}` : `⚠ ${t('knownNotVerified')}`}
                </div>
              )}
              <div className="psw-prefs">
                <button type="button" className="psw-btn" disabled={!copy.printerName} onClick={() => void openPreferences()}>
                  {`⚙ ${t('printerPrefs')}`}
                </button>
                <span className="psw-hint">{t('printerPrefsHint')}</span>
              </div>
            </>
          )}

          {step === 1 && (
            <>
              <h3 className="psw-title">{t('feedTitle')}</h3>
              <p className="psw-sub">{t('feedSub')}</p>
              <div className="psw-cards" role="radiogroup" aria-label={t('feedTitle')}>
                {feedModes.map((mode) => {
                  const selected = copy.feedMode === mode;
                  const face = faceLines[mode];
                  return (
                    <div
                      key={mode}
                      className={`psw-card${selected ? ' sel' : ''}`}
                      role="radio"
                      aria-checked={selected}
                      tabIndex={0}
                      data-feed={mode}
                      {...activate(() => setCopy((c) => withFeedMode(c, mode)))}
                    >
                      {known?.feedMode === mode && <span className="psw-chip">{t('suggested')}</span>}
                      <div className="psw-card-head">
                        <span className="psw-radio" />
                        {feedModeLabel(mode, t)}
                      </div>
                      <FeedPicture mode={mode} t={t} />
                      {face && <div className="psw-card-face">{t(face)}</div>}
                      <div className="psw-card-hint">{t(feedHints[mode])}</div>
                    </div>
                  );
                })}
              </div>
            </>
          )}

          {step === 2 && (
            <>
              <h3 className="psw-title">{t('paperTitle')}</h3>
              <div className="psw-cards" role="radiogroup" aria-label={t('paperTitle')}>
                <div
                  className={`psw-card${copy.paper === 'a4' ? ' sel' : ''}`}
                  role="radio"
                  aria-checked={copy.paper === 'a4'}
                  tabIndex={0}
                  data-paper="a4"
                  {...activate(() => setCopy((c) => withPaper(c, 'a4')))}
                >
                  <div className="psw-card-head">
                    <span className="psw-radio" />
                    {t('paperA4')}
                  </div>
                  <PaperA4Picture />
                  <div className="psw-card-hint">{t('paperA4Hint')}</div>
                </div>
                {copy.feedMode === 'dot' ? (
                  <div className="psw-card disabled" role="radio" aria-checked={false} aria-disabled="true" data-paper="cheque">
                    <div className="psw-card-head">
                      <span className="psw-radio" />
                      {t('paperCustom')}
                    </div>
                    <PaperChequePicture t={t} />
                    <div className="psw-card-hint">{t('paperCustomNoDot')}</div>
                  </div>
                ) : (
                  <div
                    className={`psw-card${copy.paper !== 'a4' ? ' sel' : ''}`}
                    role="radio"
                    aria-checked={copy.paper !== 'a4'}
                    tabIndex={0}
                    data-paper="cheque"
                    {...activate(() => setCopy((c) => withPaper(c, 'cheque')))}
                  >
                    <div className="psw-card-head">
                      <span className="psw-radio" />
                      {t('paperCustom')}
                    </div>
                    <PaperChequePicture t={t} />
                    <div className="psw-card-hint">{t('paperCustomHint')}</div>
                  </div>
                )}
              </div>
            </>
          )}

          {step === 3 && (
            <>
              <h3 className="psw-title">{t('testTitle')}</h3>
              <div className="psw-test-box">
                <TestSheetSketch />
                <div>
                  <button type="button" className="psw-btn primary" disabled={testing} onClick={() => void testPrint()}>
                    {`🖨 ${t('testPrint')}`}
                  </button>
                  <p className="psw-hint">{t('testPrintHint')}</p>
                </div>
              </div>
              <label className="psw-field" htmlFor="psw-name">
                {t('profileName')}
                <input
                  id="psw-name"
                  type="text"
                  maxLength={60}
                  value={copy.name}
                  placeholder={copy.printerName}
                  onChange={(e) => {
                    const name = e.target.value;
                    setCopy((c) => ({ ...c, name }));
                  }}
                />
              </label>
              <div
                className="psw-switch-row"
                role="switch"
                aria-checked={copy.alwaysDialog}
                tabIndex={0}
                {...activate(() => setCopy((c) => ({ ...c, alwaysDialog: !c.alwaysDialog })))}
              >
                <span className={`psw-switch${copy.alwaysDialog ? ' on' : ''}`} />
                <span>
                  <strong>{t('alwaysDialog')}</strong>
                  <div className="psw-hint">{t('alwaysDialogHint')}</div>
                </span>
              </div>
              {askReplace && (
                <div className="psw-replace" role="alertdialog" aria-labelledby="psw-replace-title">
                  <h3 id="psw-replace-title">{t('profileReplaceTitle')}</h3>
                  <p>{t('profileReplaceMsg')}</p>
                  <div className="psw-replace-actions">
                    <button type="button" className="psw-btn" onClick={() => setAskReplace(false)}>
                      {t('btnCancel')}
                    </button>
                    <button type="button" className="psw-btn" onClick={() => save('asNew')}>
                      {t('btnSaveAsNewProfile')}
                    </button>
                    <button type="button" className="psw-btn primary" autoFocus onClick={() => save('inPlace')}>
                      {t('btnReplaceProfile')}
                    </button>
                  </div>
                </div>
              )}
            </>
          )}

          {error && (
            <div className="psw-notice warn" role="alert">
              {error}
            </div>
          )}
        </div>
        <div className="psw-foot">
          {step > 0 ? (
            <button type="button" className="psw-btn" onClick={() => setStep((s) => s - 1)}>
              {`← ${t('btnBack')}`}
            </button>
          ) : (
            <span />
          )}
          <div className="psw-foot-group">
            {step < 3 ? (
              <button
                type="button"
                className="psw-btn primary"
                disabled={step === 0 && !copy.printerName}
                onClick={() => setStep((s) => s + 1)}
              >
                {`${t('btnNext')} →`}
              </button>
            ) : (
              <button type="button" className="psw-btn primary" disabled={askReplace} onClick={requestSave}>
                {`✓ ${t('btnSavePrinter')}`}
              </button>
            )}
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
