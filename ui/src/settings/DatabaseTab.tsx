// The DB Operations tab: backup and restore of the register and of the templates, the master
// PIN card, and the purge of cheques and vouchers by dates under the PIN.
import { useCallback, useEffect, useRef, useState } from 'react';
import { localDateString, type BankChequeNumbers } from '../app/chequeForm';
import { normalizeBackupBankNames } from '../cheque/banks';
import type { TFunction } from '../i18n';
import { ForgotPinLink, isPinError, useMasterPin } from '../pin';
import { layoutBaseCalibration, type PrinterSetup } from '../printer';
import { isPlainObject } from '../printer/types';
import CustomDatePicker from '../shell/CustomDatePicker';
import { errorTextOf, errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { dialog, fs } from '../shell/native';
import {
  backupSummary,
  buildDatabaseBackup,
  buildTemplatesBackup,
  databaseBackupFileName,
  detectBackupType,
  parseBackupJson,
  templatesBackupFileName,
  type BackupType,
} from './backupFiles';
import { mergeBranding } from './branding';
import { ownEntry } from './conversions';
import { ChequeNumbersNotStoredError, DamagedBackupError, restoreDatabase, restoreTemplates, storedChequeNumbers, type DatabaseRestoreResult } from './restore';
import type { SettingsPopupRequest } from './SettingsPopup';
import { appVersionText, BACKUP_FILTER, backupFolder, inBackupFolder, saveJsonFile } from './settingsFiles';
import type { EscapeLayers, SettingsChange } from './types';
import { layoutFor, type SettingsEditor } from './useSettingsEditor';

const DEFAULT_BACKUP_PATH = 'Documents\\Vesk\\Backups\\vesk_backup.json';
const PIN_FIELD_MAX = 10;

/** What is wrong with a purge range before the PIN is asked for: [title key, message key], or null. */
export function purgeDateProblem(from: string, to: string): [string, string] | null {
  if (!from.trim() || !to.trim()) return ['requiredFieldsTitle', 'purgeDatesMissingMsg'];
  // YYYY-MM-DD texts compare like the dates they name.
  if (from > to) return ['invalidDateTitle', 'purgeDateOrderMsg'];
  return null;
}

type PinAsk = { kind: 'purge' } | { kind: 'restore'; backup: Record<string, unknown>; file: string };

interface RestoreConfirm {
  kind: Exclude<BackupType, 'unknown'>;
  summary: string;
  run: () => void;
}

export interface DatabaseTabProps {
  t: TFunction;
  editor: SettingsEditor;
  printerSetup: PrinterSetup;
  onSaveSettings: (change: SettingsChange) => void;
  onRefreshRecords: () => void | Promise<void>;
  onUpdatePayees: (payees: string[]) => void;
  showPopup: (popup: SettingsPopupRequest) => void;
  layers: { current: EscapeLayers };
}

export function DatabaseTab({ t, editor: s, printerSetup, onSaveSettings, onRefreshRecords, onUpdatePayees, showPopup, layers }: DatabaseTabProps) {
  const [backupPath, setBackupPath] = useState(DEFAULT_BACKUP_PATH);
  const [folder, setFolder] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<RestoreConfirm | null>(null);
  const [from, setFrom] = useState(() => localDateString());
  const [to, setTo] = useState(() => localDateString());
  const [pinAsk, setPinAsk] = useState<PinAsk | null>(null);
  const [pin, setPin] = useState('');
  const [pinError, setPinError] = useState('');
  const [busy, setBusy] = useState(false);
  // Set at once, not at the next render: a second Enter before it must not run the action again.
  const running = useRef(false);
  const masterPin = useMasterPin(t, () => showPopup({ type: 'info', title: t('pinSavedTitle'), message: t('pinSavedMsg') }));
  const pinInput = useRef<HTMLInputElement>(null);
  const pinAskRef = useRef(pinAsk);
  pinAskRef.current = pinAsk;

  const errorPopup = useCallback((message: string) => showPopup({ type: 'error', title: t('saveErrorTitle'), message }), [showPopup, t]);

  useEffect(() => {
    let alive = true;
    void backupFolder().then(async (dir) => {
      if (!alive || !dir) return;
      setFolder(dir);
      const shown = await inBackupFolder(dir, 'vesk_backup.json');
      if (alive) setBackupPath((p) => (p === DEFAULT_BACKUP_PATH ? shown : p));
    });
    return () => {
      alive = false;
    };
  }, []);

  const closePinAsk = useCallback(() => {
    setPinAsk(null);
    setPin('');
    setPinError('');
  }, []);
  const openPinAsk = useCallback((ask: PinAsk, error = '') => {
    setPin('');
    setPinError(error);
    setPinAsk(ask);
  }, []);
  useEffect(() => {
    layers.current.restoreConfirm = confirm ? () => setConfirm(null) : null;
    layers.current.pinPrompt = pinAsk ? closePinAsk : null;
  }, [confirm, pinAsk, closePinAsk, layers]);
  useEffect(
    () => () => {
      layers.current.restoreConfirm = null;
      layers.current.pinPrompt = null;
    },
    [layers],
  );

  const saveFile = (name: string, contents: unknown) => saveJsonFile(folder, name, BACKUP_FILTER, contents);

  const backupDatabase = async () => {
    try {
      const records = await invoke('get_cheques', {});
      // A backup that says it is full must be full: any part that cannot be read stops it.
      const vouchers = await invoke('get_vouchers', {});
      const savedPayees = await invoke('get_saved_payees', {});
      const deletedPayees = await invoke('get_deleted_payees', {});
      const now = new Date();
      const backup = buildDatabaseBackup({
        appVersion: await appVersionText(),
        now,
        records: Array.isArray(records) ? records : [],
        savedPayees: Array.isArray(savedPayees) ? savedPayees : [],
        vouchers: isPlainObject(vouchers) ? vouchers : {},
        deletedPayees: Array.isArray(deletedPayees) ? deletedPayees : [],
        bankChequeNos: await storedChequeNumbers(s.chequeNos),
      });
      const written = await saveFile(databaseBackupFileName(now), backup);
      if (!written) return;
      setBackupPath(written);
      showPopup({ type: 'info', title: t('dbBackupRestoreTitle'), message: t('dbBackupSuccessMsg'), filePath: written });
    } catch (e) {
      console.error('Backup error:', e);
      errorPopup(errorWords(e, t));
    }
  };

  const backupTemplates = async () => {
    if (!s.loaded) {
      s.notLoaded();
      return;
    }
    try {
      const now = new Date();
      const backup = buildTemplatesBackup({
        appVersion: await appVersionText(),
        now,
        layouts: s.savedLayouts,
        layoutBase: layoutBaseCalibration(printerSetup),
        branding: s.branding,
        bankChequeNos: s.chequeNos,
      });
      const written = await saveFile(templatesBackupFileName(now), backup);
      if (!written) return;
      showPopup({ type: 'info', title: t('templatesBackupTitle'), message: t('templatesBackupSuccessMsg'), filePath: written });
    } catch (e) {
      console.error('Backup error:', e);
      errorPopup(errorWords(e, t) || 'Failed to save backup file.');
    }
  };

  // A PIN refusal keeps (or opens) the PIN prompt with its message; true when it was one.
  const pinRefused = (e: unknown, ask: PinAsk): boolean => {
    if (!isPinError(e)) return false;
    const message = ask.kind === 'restore' && errorTextOf(e).includes('ERR_PIN_REQUIRED') ? t('enterMasterPinRestoreError') : errorWords(e, t);
    if (pinAskRef.current) setPinError(message);
    else openPinAsk(ask, message);
    return true;
  };

  const runDatabaseRestore = async (backup: Record<string, unknown>, file: string, typedPin: string | null) => {
    let result: DatabaseRestoreResult;
    try {
      result = await restoreDatabase(backup, typedPin);
    } catch (e) {
      if (pinRefused(e, { kind: 'restore', backup, file })) return;
      closePinAsk();
      console.error('Restore error:', e);
      if (e instanceof ChequeNumbersNotStoredError) {
        await afterDatabaseRestore(e.result, file);
        errorPopup(t('restoreChequeNosFailedMsg', { reason: errorWords(e.reason, t) }));
        return;
      }
      const words = errorWords(e, t);
      errorPopup(errorTextOf(e).includes('ERR_PRE_RESTORE_BACKUP') ? words : t('restoreNothingChangedMsg', { reason: words }));
      return;
    }
    closePinAsk();
    await afterDatabaseRestore(result, file);
    showPopup({ type: 'info', title: t('restoreSummaryTitle'), message: t('restoreSummaryMsg', { ...result.summary }) });
    if (typedPin) await masterPin.afterSuccess(typedPin).catch((e: unknown) => console.error('Post-restore PIN check error:', e));
  };

  // The register is restored: the dialog and the main window follow it.
  const afterDatabaseRestore = async (result: DatabaseRestoreResult, file: string) => {
    if (result.chequeNos) {
      const numbers: BankChequeNumbers = result.chequeNos;
      s.setChequeNos(numbers);
      onSaveSettings({ bankChequeNos: numbers, chequeNo: ownEntry(numbers, s.bank) ?? '' });
    }
    setBackupPath(file);
    try {
      await onRefreshRecords();
    } catch (e) {
      console.error('Post-restore refresh error:', e);
    }
    onUpdatePayees(result.payees);
  };

  // With a master PIN set, the restore asks for it first; a status that cannot be read leaves
  // the decision to the back end, whose refusal opens the prompt.
  const startDatabaseRestore = async (backup: Record<string, unknown>, file: string) => {
    const status = await masterPin.refresh();
    if (status?.isSet) openPinAsk({ kind: 'restore', backup, file });
    else await runGuarded(() => runDatabaseRestore(backup, file, null));
  };

  const runGuarded = async (action: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await action();
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const runTemplatesRestore = async (backup: Record<string, unknown>) => {
    if (!s.loaded) {
      s.notLoaded();
      return;
    }
    try {
      const result = await restoreTemplates(backup, printerSetup);
      const layouts = result.layouts ?? s.savedLayouts;
      const branding = result.branding ? mergeBranding(s.branding, result.branding) : s.branding;
      const numbers = result.chequeNos ?? s.chequeNos;
      // Loaded by the program, so what it settles in counts as saved.
      s.loadRestored(result.layouts ? layoutFor(s.bank, result.layouts) : null, result.branding ? branding : null);
      if (result.layouts) s.setSavedLayouts(result.layouts);
      if (result.chequeNos) s.setChequeNos(result.chequeNos);
      onSaveSettings({ layouts, branding, bankChequeNos: numbers, chequeNo: result.chequeNos ? (ownEntry(result.chequeNos, s.bank) ?? '') : '' });
      const lines = [t('templatesRestoreSuccessMsg')];
      if (result.adjusted) lines.push(t('calibRestoreAdjusted'));
      if (result.refusedPictures.length) lines.push(t('restorePictureRefusedMsg'));
      showPopup({ type: 'info', title: t('templatesRestoreTitle'), message: lines.join('\n') });
    } catch (e) {
      console.error('Restore error:', e);
      errorPopup(e instanceof DamagedBackupError ? t('restoreDamagedMsg') : errorWords(e, t) || 'Failed to restore backup file.');
    }
  };

  const chooseBackup = async (kind: Exclude<BackupType, 'unknown'>) => {
    const chosen = await dialog.open({ defaultPath: folder ?? undefined, filters: BACKUP_FILTER }).catch((e: unknown) => {
      console.error('Backup file read error:', e);
      errorPopup(errorWords(e, t));
      return null;
    });
    if (!chosen) return;
    let text: string;
    try {
      text = await fs.readTextFile(chosen);
    } catch (e) {
      console.error('Backup file read error:', e);
      errorPopup(errorWords(e, t));
      return;
    }
    const wrong = (message: string) => showPopup({ type: 'error', title: t('restoreWrongFileTitle'), message });
    let value: unknown;
    try {
      value = parseBackupJson(text);
    } catch (e) {
      console.error('Backup file read error:', e);
      return wrong(t('restoreDamagedMsg'));
    }
    if (value === null) return wrong(t('restoreNotVeskBackupMsg'));
    const type = detectBackupType(value);
    if (type !== kind) {
      return wrong(type === 'database' ? t('restoreWrongTypeDbMsg') : type === 'templates' ? t('restoreWrongTypeTemplatesMsg') : t('restoreNotVeskBackupMsg'));
    }
    const backup = normalizeBackupBankNames(value) as Record<string, unknown>;
    const info = backupSummary(backup);
    const summary = t('restoreConfirmSummary', {
      type: kind === 'database' ? t('backupTypeDatabase') : t('backupTypeTemplates'),
      date: info.date || '-',
      version: info.appVersion || '-',
      layouts: String(info.layouts),
      records: String(info.records),
      chequeNos: String(info.chequeNos),
    });
    setConfirm({
      kind,
      summary,
      run: () => void (kind === 'database' ? startDatabaseRestore(backup, chosen) : runTemplatesRestore(backup)),
    });
  };

  const startPurge = () => {
    const problem = purgeDateProblem(from, to);
    if (problem) {
      showPopup({ type: 'error', title: t(problem[0]), message: t(problem[1]) });
      return;
    }
    void masterPin.ensureSet(() => openPinAsk({ kind: 'purge' }));
  };

  useEffect(() => {
    if (!pinAsk) return undefined;
    const timer = window.setTimeout(() => pinInput.current?.focus(), 60);
    return () => window.clearTimeout(timer);
  }, [pinAsk]);

  const runPurge = async (typed: string) => {
    let deleted: unknown;
    try {
      deleted = await invoke('delete_cheques_by_range', { fromDate: from, toDate: to, pin: typed });
    } catch (e) {
      if (pinRefused(e, { kind: 'purge' })) return;
      console.error('Purge error:', e);
      closePinAsk();
      errorPopup(errorWords(e, t));
      return;
    }
    closePinAsk();
    try {
      await onRefreshRecords();
      const count = typeof deleted === 'number' ? deleted : Number(deleted) || 0;
      if (count === 0) showPopup({ type: 'info', title: t('noRecords'), message: t('noRecords') });
      else showPopup({ type: 'info', title: t('cleanupCompletedTitle'), message: `${t('cleanupCompletedMsg')} ${count} ${t('recordsReclaimedMsg')}` });
      await masterPin.afterSuccess(typed);
    } catch (e) {
      console.error('Post-purge refresh error:', e);
    }
  };

  const verifyPin = () => {
    const ask = pinAsk;
    if (!ask || running.current) return;
    const typed = pin.trim();
    if (!typed) {
      setPinError(ask.kind === 'purge' ? t('enterMasterPinError') : t('enterMasterPinRestoreError'));
      return;
    }
    void runGuarded(() => (ask.kind === 'purge' ? runPurge(typed) : runDatabaseRestore(ask.backup, ask.file, typed)));
  };

  const pinSet = masterPin.status.isSet && masterPin.known;
  return (
    <div className="settings-database">
      <div className="settings-card settings-card--wide">
        <div className="settings-card-title">
          <span>
            {t('dbBackupRestoreTitle')}
            <small>{t('dbBackupShortDesc')}</small>
          </span>
        </div>
        <div className="settings-row">
          <button type="button" className="vk-btn vk-btn--primary vk-btn--auto" onClick={() => void backupDatabase()}>
            {t('btnBackupDb')}
          </button>
          <button type="button" className="vk-btn vk-btn--warning vk-btn--auto" onClick={() => void chooseBackup('database')}>
            {t('btnRestoreDb')}
          </button>
        </div>
        <div className="settings-row settings-backup-path">
          <span className="settings-label">{t('backupPathLabel')}</span>
          <span className="settings-path" title={backupPath}>
            {backupPath}
          </span>
        </div>
      </div>

      <div className="settings-card settings-card--wide">
        <div className="settings-card-title">
          <span>
            {t('templatesBackupShortTitle')}
            <small>{t('templatesBackupShortDesc')}</small>
          </span>
        </div>
        <div className="settings-row">
          <button type="button" className="vk-btn vk-btn--primary vk-btn--auto" onClick={() => void backupTemplates()}>
            {t('btnBackupTemplates')}
          </button>
          <button type="button" className="vk-btn vk-btn--warning vk-btn--auto" onClick={() => void chooseBackup('templates')}>
            {t('btnRestoreTemplates')}
          </button>
        </div>
      </div>

      <div className="settings-card settings-card--wide">
        <div className="settings-card-title">
          <span>
            {t('masterPinCardTitle')}{' '}
            {masterPin.known && (
              <span className={`settings-pin-badge${pinSet ? ' settings-pin-badge--set' : ''}`}>{pinSet ? `✓ ${t('pinStatusSet')}` : t('pinStatusNotSet')}</span>
            )}
            <small>{t('masterPinShortDesc')}</small>
          </span>
        </div>
        <div className="settings-row">
          <button type="button" className="vk-btn vk-btn--navy vk-btn--auto" onClick={() => void masterPin.openChange()}>
            {masterPin.status.isSet ? t('btnChangeMasterPin') : t('btnSetMasterPin')}
          </button>
          <ForgotPinLink masterPin={masterPin} t={t} />
        </div>
      </div>

      <div className="settings-card settings-card--wide settings-purge">
        <div className="settings-card-title">
          <span>
            {t('purgeShortTitle')}
            <small>{t('purgeShortDesc')}</small>
          </span>
        </div>
        <div className="settings-row">
          <span className="settings-label">{t('purgeDateBasis')}</span>
          <label className="settings-date">
            {t('filterFrom')}
            <CustomDatePicker value={from} onChange={setFrom} dropUp t={t} />
          </label>
          <label className="settings-date">
            {t('filterTo')}
            <CustomDatePicker value={to} onChange={setTo} dropUp t={t} />
          </label>
          <button type="button" className="vk-btn vk-btn--danger vk-btn--auto" disabled={busy && pinAsk?.kind === 'purge'} onClick={startPurge}>
            {busy && pinAsk?.kind === 'purge' ? t('deleting') : t('btnDeleteRange')}
          </button>
        </div>
      </div>

      {confirm && (
        <div className="settings-popup-overlay">
          <div className="settings-popup settings-popup--file" role="alertdialog" aria-modal="true" aria-label={t('restoreConfirmTitle')}>
            <h3 className="vk-popup-title">{t('restoreConfirmTitle')}</h3>
            <p className="settings-popup-message settings-summary">{confirm.summary}</p>
            <p className="settings-popup-message">{confirm.kind === 'database' ? t('restoreConfirmDbNote') : t('restoreConfirmTemplatesNote')}</p>
            <div className="vk-dialog-actions">
              <button type="button" className="vk-btn vk-btn--outline" onClick={() => setConfirm(null)}>
                {t('btnCancel')}
              </button>
              <button
                type="button"
                className="vk-btn vk-btn--primary"
                autoFocus
                onClick={() => {
                  const run = confirm.run;
                  setConfirm(null);
                  run();
                }}
              >
                {t('btnRestore')}
              </button>
            </div>
          </div>
        </div>
      )}

      {pinAsk && (
        <div className="settings-popup-overlay">
          <div
            className="settings-popup settings-purge-dialog"
            role="alertdialog"
            aria-modal="true"
            aria-label={pinAsk.kind === 'purge' ? t('deleteModalTitle') : t('restorePinTitle')}
          >
            <div className="settings-card-title">
              <span>{pinAsk.kind === 'purge' ? t('deleteModalTitle') : t('restorePinTitle')}</span>
              <button type="button" className="settings-icon-btn" aria-label={t('btnClose')} title={t('btnClose')} onClick={closePinAsk}>
                ✕
              </button>
            </div>
            {pinAsk.kind === 'purge' ? (
              <>
                <p className="settings-popup-message">{t('deleteModalDesc', { fromDate: from, toDate: to })}</p>
                <p className="settings-popup-message settings-warning">{t('deleteModalWarning')}</p>
              </>
            ) : (
              <p className="settings-popup-message">{t('restorePinDesc')}</p>
            )}
            <label className="settings-pin-field">
              {t('masterPinLabel')}
              <input
                ref={pinInput}
                type="password"
                className="settings-text"
                maxLength={PIN_FIELD_MAX}
                placeholder={t('masterPinPlaceholder')}
                value={pin}
                onChange={(e) => {
                  setPin(e.target.value);
                  setPinError('');
                }}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault();
                    verifyPin();
                  }
                }}
              />
            </label>
            {pinError && (
              <div className="settings-pin-error" role="alert">
                {pinError}
              </div>
            )}
            <ForgotPinLink masterPin={masterPin} t={t} />
            <div className="vk-dialog-actions">
              <button type="button" className="vk-btn vk-btn--outline" onClick={closePinAsk}>
                {t('btnCancel')}
              </button>
              <button type="button" className="vk-btn vk-btn--danger" disabled={busy} onClick={verifyPin}>
                {pinAsk.kind === 'purge' ? (busy ? t('deleting') : t('btnVerifyDelete')) : busy ? t('restoring') : t('btnVerifyRestore')}
              </button>
            </div>
          </div>
        </div>
      )}
      {masterPin.dialog}
    </div>
  );
}
