// The state the alignment and branding tabs edit: the bank's layout, the branding and the cheque
// numbers, their loading and saving, and the unsaved-changes guard.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { chequeNumbersFrom, parseJsonObject, type BankChequeNumbers } from '../app/chequeForm';
import { builtInLayouts, defaultEditorLayout } from '../cheque/layouts';
import type { TFunction } from '../i18n';
import { defaultBranding, mergeBranding, type BrandingSettings } from './branding';
import { layoutFingerprint, ownEntry, previewLayout, storedLayout, toEditorLayout, withEntry, type EditorDraft } from './conversions';
import type { SettingsPopupRequest } from './SettingsPopup';
import { readSetting, storeSetting, type SavedLayouts, type SettingsChange } from './types';

export interface EditorOptions {
  t: TFunction;
  currentChequeNo: string;
  bankChequeNos: BankChequeNumbers;
  onSaveSettings: (change: SettingsChange) => void;
  showPopup: (popup: SettingsPopupRequest) => void;
}

export interface SaveOptions {
  silent?: boolean;
  layoutName?: string;
  layoutsBase?: SavedLayouts;
}

/** The layout a bank opens with: its saved one, else its built-in one, else the defaults. */
export function layoutFor(bank: string, saved: SavedLayouts | null): EditorDraft {
  return toEditorLayout(ownEntry(saved ?? {}, bank) ?? ownEntry(builtInLayouts, bank) ?? defaultEditorLayout);
}

export function useSettingsEditor({ t, currentChequeNo, bankChequeNos, onSaveSettings, showPopup }: EditorOptions) {
  const [bank, setBank] = useState('Default');
  const [editor, setEditorState] = useState<EditorDraft>(() => toEditorLayout(null));
  const [branding, setBranding] = useState<BrandingSettings>(defaultBranding);
  const [chequeNos, setChequeNos] = useState<BankChequeNumbers>({});
  const [savedLayouts, setSavedLayouts] = useState<SavedLayouts>({});
  const [savedFingerprint, setSavedFingerprint] = useState<string | null>(null);
  // Nothing is written until a load has read what is stored, so defaults never overwrite it.
  const [loaded, setLoaded] = useState(false);
  const recordNext = useRef(false);
  const latest = useRef({ bankChequeNos, currentChequeNo });
  latest.current = { bankChequeNos, currentChequeNo };

  // A layout the program loaded (not one the user edited): the state it settles in counts as saved.
  const loadEditor = useCallback((layout: EditorDraft) => {
    recordNext.current = true;
    setEditorState(layout);
  }, []);

  // A restore may bring a layout, a branding or both; either way the result counts as saved.
  const loadRestored = useCallback((layout: EditorDraft | null, restored: BrandingSettings | null) => {
    if (!layout && !restored) return;
    recordNext.current = true;
    if (layout) setEditorState(layout);
    if (restored) setBranding(restored);
  }, []);

  useEffect(() => {
    if (!recordNext.current) return;
    recordNext.current = false;
    setSavedFingerprint(layoutFingerprint(editor, branding));
  }, [editor, branding]);

  const fingerprint = useMemo(() => layoutFingerprint(editor, branding), [editor, branding]);
  const dirty = savedFingerprint !== null && fingerprint !== savedFingerprint;

  const loadBankSettings = useCallback(async (forBank: string) => {
    try {
      const layoutsText = await readSetting('saved_layouts', '{}');
      const saved = parseJsonObject(layoutsText);
      const brandingText = await readSetting('branding_settings', '{}');
      const stored = parseJsonObject(brandingText);
      let numbers: BankChequeNumbers = {};
      try {
        numbers = chequeNumbersFrom(parseJsonObject(await readSetting('bank_cheque_numbers', '{}')));
      } catch {
        numbers = {};
      }
      const hasSaved = Object.keys(saved).length > 0;
      if (hasSaved) setSavedLayouts(saved);
      loadEditor(layoutFor(forBank, hasSaved ? saved : null));
      if (Object.keys(stored).length) setBranding((b) => mergeBranding(b, stored));
      const { bankChequeNos: given, currentChequeNo: formNo } = latest.current;
      let merged = { ...chequeNumbersFrom(given ?? {}) };
      for (const [k, v] of Object.entries(numbers)) merged = withEntry(merged, k, v);
      if (formNo && ownEntry(merged, forBank) === undefined) merged = withEntry(merged, forBank, formNo);
      setChequeNos(merged);
      setLoaded(true);
    } catch (e) {
      console.error('SQLite loading error:', e);
    }
  }, [loadEditor]);

  const notLoaded = useCallback(() => {
    showPopup({ type: 'error', title: t('saveErrorTitle'), message: t('settingsNotLoadedMsg') });
  }, [showPopup, t]);

  const latestState = useRef({ bank, editor, branding, chequeNos, savedLayouts, loaded });
  latestState.current = { bank, editor, branding, chequeNos, savedLayouts, loaded };

  const saveTemplate = useCallback(
    async ({ silent = false, layoutName, layoutsBase }: SaveOptions = {}): Promise<boolean> => {
      const s = latestState.current;
      if (!s.loaded) {
        notLoaded();
        return false;
      }
      const name = layoutName ?? s.bank;
      try {
        const layouts = withEntry(layoutsBase ?? s.savedLayouts, name, storedLayout(s.editor) as unknown);
        await storeSetting('saved_layouts', JSON.stringify(layouts));
        await storeSetting('branding_settings', JSON.stringify(s.branding));
        await storeSetting('bank_cheque_numbers', JSON.stringify(s.chequeNos));
        onSaveSettings({
          calibration: previewLayout(s.editor, s.branding),
          layouts,
          branding: s.branding,
          printerType: s.branding.printerType,
          bankChequeNos: s.chequeNos,
          chequeNo: ownEntry(s.chequeNos, name) ?? '',
        });
        setSavedLayouts(layouts);
        setSavedFingerprint(layoutFingerprint(s.editor, s.branding));
        if (!silent) showPopup({ type: 'info', title: t('settingsSavedTitle'), message: `${t('settingsSavedMsg')} ${name}!` });
        return true;
      } catch (e) {
        console.error('Save error:', e);
        showPopup({ type: 'error', title: t('saveErrorTitle'), message: t('saveErrorMsg') });
        return false;
      }
    },
    [notLoaded, onSaveSettings, showPopup, t],
  );

  // Discard: nothing counts as changed until the next load.
  const forgetSaved = useCallback(() => setSavedFingerprint(null), []);

  return {
    bank,
    setBank,
    editor,
    setEditor: setEditorState,
    loadEditor,
    loadRestored,
    branding,
    setBranding,
    chequeNos,
    setChequeNos,
    savedLayouts,
    setSavedLayouts,
    loaded,
    dirty,
    loadBankSettings,
    saveTemplate,
    forgetSaved,
    notLoaded,
  };
}

export type SettingsEditor = ReturnType<typeof useSettingsEditor>;
