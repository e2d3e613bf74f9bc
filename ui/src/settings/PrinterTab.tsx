// The printer tab: the printer profiles (choose, set up, default, delete, always-dialog,
// preferences, test print) and the calibration of the chosen one.
import { useEffect, useRef, useState } from 'react';
import { parseJsonObject } from '../app/chequeForm';
import { notPrintedReason } from '../app/usePrintFlow';
import type { TFunction } from '../i18n';
import {
  describeCalibration,
  feedModeLabel,
  isCalibrated,
  isDefaultProfile,
  listPrinters,
  profileSummary,
  resetProfileCalibration,
  resolvePrinterName,
  savePrinterSetup,
  setProfileCalibration,
  type Calibration,
  type CalibrationChange,
  type PrinterInfo,
  type PrinterProfile,
  type PrinterSetup,
} from '../printer';
import { CalibrationFineTuneDialog, CalibrationMeasureDialog } from '../printer/CalibrationDialogs';
import { PrinterSetupWizard } from '../printer/PrinterSetupWizard';
import { printCalibrationSheet, printTestSheet } from '../printer/sheets';
import CustomSelect from '../shell/CustomSelect';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { defaultBranding, mergeBranding } from './branding';
import type { SettingsPopupRequest } from './SettingsPopup';
import { readSetting, storeSetting, type SavedLayouts, type SettingsChange } from './types';
import { layoutFor, type SettingsEditor } from './useSettingsEditor';

export interface PrinterTabProps {
  t: TFunction;
  setup: PrinterSetup;
  onSetupChange: (setup: PrinterSetup) => void;
  selectedId: string;
  onSelect: (id: string) => void;
  editor: SettingsEditor;
  onSaveSettings: (change: SettingsChange) => void;
  showPopup: (popup: SettingsPopupRequest) => void;
  closePopup: () => void;
  onChanged: () => void;
}

/**
 * Stores a calibration change: re-based layouts first, then the setup; when the setup cannot be
 * stored, the layouts read before go back, so layouts and layout base never disagree.
 */
export async function storeCalibrationChange(
  change: CalibrationChange,
  layoutsBefore: SavedLayouts,
  storeLayouts: (layouts: SavedLayouts) => Promise<void>,
): Promise<PrinterSetup> {
  if (change.layoutsChanged) await storeLayouts(change.layouts);
  try {
    return await savePrinterSetup(change.setup);
  } catch (e) {
    if (change.layoutsChanged) {
      await storeLayouts(layoutsBefore).catch((undo: unknown) => console.error('Calibration layouts could not be put back:', undo));
    }
    throw e;
  }
}

export function PrinterTab({ t, setup, onSetupChange, selectedId, onSelect, editor: s, onSaveSettings, showPopup, closePopup, onChanged }: PrinterTabProps) {
  const [printers, setPrinters] = useState<PrinterInfo[]>([]);
  const [wizard, setWizard] = useState<{ profile: PrinterProfile | null } | null>(null);
  const [calibrating, setCalibrating] = useState<'fine' | 'measure' | null>(null);
  const profile = setup.profiles.find((p) => p.id === selectedId) ?? null;

  useEffect(() => {
    let alive = true;
    void listPrinters().then((list) => alive && setPrinters(list));
    return () => {
      alive = false;
    };
  }, []);

  const saveError = (e: unknown, message = errorWords(e, t)) => showPopup({ type: 'error', title: t('saveErrorTitle'), message });
  const store = async (next: PrinterSetup) => {
    const saved = await savePrinterSetup(next);
    onSetupChange(saved);
    return saved;
  };

  const makeDefault = async () => {
    if (!profile) return;
    try {
      await store({ ...setup, defaultId: profile.id });
      showPopup({ type: 'info', title: t('printerUpdatedTitle'), message: t('printerUpdatedMsg') });
    } catch (e) {
      console.error('Default printer error:', e);
      saveError(e, t('saveErrorMsg'));
    }
  };

  const saveWizardProfile = async (saved: PrinterProfile) => {
    try {
      const exists = setup.profiles.some((p) => p.id === saved.id);
      const profiles = exists ? setup.profiles.map((p) => (p.id === saved.id ? saved : p)) : [...setup.profiles, saved];
      const defaultId = profiles.some((p) => p.id === setup.defaultId) ? setup.defaultId : saved.id;
      await store({ ...setup, profiles, defaultId });
      onSelect(saved.id);
      setWizard(null);
      onChanged();
    } catch (e) {
      console.error('Printer profile save error:', e);
      saveError(e);
    }
  };

  const openPreferences = async () => {
    if (!profile) return;
    try {
      await invoke('open_printer_preferences', { printerName: await resolvePrinterName(profile) });
    } catch (e) {
      console.error('Printer preferences error:', e);
      showPopup({ type: 'error', title: t('printerPrefs'), message: t('printerPrefsError') });
    }
  };

  // A sheet that was not printed (failed or cancelled) is told in the main window's words.
  const printSheet = async (print: () => Promise<unknown>) => {
    try {
      await print();
    } catch (e) {
      console.error('Printer sheet print error:', e);
      showPopup({ type: 'error', title: t('printFailedTitle'), message: notPrintedReason(e, t) });
    }
  };

  const onlyOne = setup.profiles.length === 1;
  const deletable = !!profile && (!isDefaultProfile(setup, profile) || onlyOne);
  const deleteProfile = () => {
    if (!profile) return;
    if (!deletable) {
      showPopup({ type: 'error', title: t('deleteProfile'), message: t('deleteDefaultProfileMsg') });
      return;
    }
    showPopup({
      type: 'confirm',
      title: t('deleteProfileConfirmTitle'),
      message: onlyOne ? `${profileSummary(profile, t)}\n\n${t('deleteLastProfileMsg')}` : profileSummary(profile, t),
      confirmText: t('btnDelete'),
      onConfirm: async () => {
        try {
          const saved = await store({ ...setup, profiles: setup.profiles.filter((p) => p.id !== profile.id) });
          onSelect(saved.profiles.some((p) => p.id === saved.defaultId) ? saved.defaultId : '');
          if (saved.profiles.length === 0) {
            showPopup({ type: 'info', title: t('noPrinterSetUp'), message: t('printerSetupRequiredMsg') });
          } else {
            closePopup();
            onChanged();
          }
        } catch (e) {
          console.error('Printer profile delete error:', e);
          saveError(e);
        }
      },
    });
  };

  const flipAlwaysDialog = async () => {
    if (!profile) return;
    try {
      await store({ ...setup, profiles: setup.profiles.map((p) => (p.id === profile.id ? { ...p, alwaysDialog: !p.alwaysDialog, migrated: false } : p)) });
      onChanged();
    } catch (e) {
      console.error('Printer profile save error:', e);
      saveError(e);
    }
  };

  // The dialog keeps working on whatever layouts are stored now, re-based or put back.
  const storeLayouts = async (layouts: SavedLayouts) => {
    await storeSetting('saved_layouts', JSON.stringify(layouts));
    let stored: Record<string, unknown> = {};
    try {
      stored = parseJsonObject(await readSetting('branding_settings', '{}'));
    } catch (e) {
      console.error('Branding read error:', e);
    }
    onSaveSettings({ layouts, branding: mergeBranding(defaultBranding(), stored) });
    s.setSavedLayouts(layouts);
    s.loadEditor(layoutFor(s.bank, layouts));
  };

  const applyCalibration = async (compute: (layouts: SavedLayouts) => CalibrationChange) => {
    // A failed read must not pass for "no layouts": the setup would then get a layout base
    // that the stored layouts were never re-based to.
    const text = await readSetting('saved_layouts', '{}');
    let before: SavedLayouts = {};
    try {
      before = parseJsonObject(text);
    } catch {
      before = {};
    }
    const saved = await storeCalibrationChange(compute(before), before, storeLayouts);
    onSetupChange(saved);
  };

  // A second Save while one is storing would re-base the layouts twice.
  const savingCalibration = useRef(false);
  const saveCalibration = async (calibration: Calibration) => {
    if (!profile || savingCalibration.current) return;
    savingCalibration.current = true;
    try {
      await applyCalibration((layouts) => setProfileCalibration(setup, profile.id, calibration, layouts));
      setCalibrating(null);
      onChanged();
    } catch (e) {
      console.error('Calibration save error:', e);
      saveError(e);
    } finally {
      savingCalibration.current = false;
    }
  };

  const resetCalibration = () => {
    if (!profile) return;
    showPopup({
      type: 'confirm',
      title: t('calibResetTitle'),
      message: t('calibResetMsg'),
      confirmText: t('calibReset'),
      onConfirm: async () => {
        try {
          await applyCalibration((layouts) => resetProfileCalibration(setup, profile.id, layouts));
          closePopup();
          onChanged();
        } catch (e) {
          console.error('Calibration save error:', e);
          saveError(e);
        }
      },
    });
  };

  const defaultPrinter = printers.find((p) => p.isDefault)?.name ?? '';
  const options = setup.profiles.map((p) => ({
    value: p.id,
    label: isDefaultProfile(setup, p) ? `${profileSummary(p, t)}  ★ ${t('btnDefault')}` : profileSummary(p, t),
  }));
  const showRebaseNote = !setup.layoutBase && Object.keys(s.savedLayouts).length > 0;
  const calibrated = !!profile && isCalibrated(profile.calibration);

  return (
    <div className="settings-printer">
      <p className="settings-sub">{t('printerTabSub')}</p>
      <div className="settings-card settings-card--wide">
        <div className="settings-row">
          <label className="settings-label">{t('printerType')}:</label>
          <CustomSelect value={selectedId} options={options} onChange={onSelect} placeholder={t('noPrinterSetUp')} className="settings-layout-select" t={t} />
        </div>
        {profile && (
          <div className="settings-profile-line">
            {isDefaultProfile(setup, profile) && <span className="settings-badge">★ {t('btnDefault')}</span>}
            <span>{profile.printerName || (defaultPrinter ? `${t('windowsDefaultPrinter')} (${defaultPrinter})` : t('windowsDefaultPrinter'))}</span>
            <span>·</span>
            <span>{feedModeLabel(profile.feedMode, t)}</span>
            <span>·</span>
            <span>{profile.paper === 'a4' ? t('paperA4') : t('paperCustom')}</span>
          </div>
        )}
        <div className="settings-row settings-printer-actions">
          <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" disabled={!profile || isDefaultProfile(setup, profile)} onClick={() => void makeDefault()}>
            {t('btnDefault')}
          </button>
          <button type="button" className="vk-btn vk-btn--primary vk-btn--auto" onClick={() => setWizard({ profile })}>
            {t('setUpPrinter')}
          </button>
          <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" disabled={!profile} onClick={() => void openPreferences()}>
            {t('printerPrefs')}
          </button>
          <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" disabled={!profile} onClick={() => void printSheet(() => printTestSheet(profile))}>
            {t('testPrintBtn')}
          </button>
          <button
            type="button"
            className="vk-btn vk-btn--danger vk-btn--auto"
            disabled={!profile}
            title={profile && !deletable ? t('deleteDefaultProfileMsg') : undefined}
            onClick={deleteProfile}
          >
            {t('deleteProfile')}
          </button>
        </div>
      </div>

      {profile && (
        <>
          <div className="settings-card settings-card--wide settings-switch-card">
            <div>
              <div className="settings-card-title">{t('alwaysDialog')}</div>
              <div className="settings-sub">{t('alwaysDialogHint')}</div>
            </div>
            <button
              type="button"
              role="switch"
              aria-checked={profile.alwaysDialog}
              aria-label={t('alwaysDialog')}
              className={`settings-switch${profile.alwaysDialog ? ' settings-switch--on' : ''}`}
              onClick={() => void flipAlwaysDialog()}
            >
              <span />
            </button>
          </div>
          <div className="settings-card settings-card--wide">
            <div className="settings-card-title">
              <span>
                {t('calibTitle')}
                <small>{t('calibSub')}</small>
              </span>
            </div>
            <div className={`settings-calib-status${calibrated ? ' settings-calib-status--ok' : ''}`} role="status">
              {calibrated ? `✓ ${t('calibOk', { shift: describeCalibration(profile.calibration, t) })}` : t('calibNone')}
            </div>
            <div className="settings-row settings-printer-actions">
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={() => setCalibrating('fine')}>
                {t('calibFineTune')}
              </button>
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={() => void printSheet(() => printCalibrationSheet(profile))}>
                {t('calibPrintSheet')}
              </button>
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={() => setCalibrating('measure')}>
                {t('calibEnterMeas')}
              </button>
              {calibrated && (
                <button type="button" className="vk-btn vk-btn--warning vk-btn--auto" onClick={resetCalibration}>
                  {t('calibReset')}
                </button>
              )}
            </div>
          </div>
        </>
      )}

      {wizard && <PrinterSetupWizard isOpen profile={wizard.profile} onClose={() => setWizard(null)} onSave={(p) => void saveWizardProfile(p)} t={t} />}
      {profile && calibrating === 'fine' && (
        <CalibrationFineTuneDialog profile={profile} showRebaseNote={showRebaseNote} onSave={(c) => void saveCalibration(c)} onClose={() => setCalibrating(null)} t={t} />
      )}
      {profile && calibrating === 'measure' && (
        <CalibrationMeasureDialog profile={profile} showRebaseNote={showRebaseNote} onSave={(c) => void saveCalibration(c)} onClose={() => setCalibrating(null)} t={t} />
      )}
    </div>
  );
}
