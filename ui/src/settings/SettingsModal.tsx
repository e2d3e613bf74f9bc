// The settings dialog: its frame (draggable header, tabs, per-tab footer, its own popup and the
// Escape order), the unsaved-changes guard, and the tabs.
import { useCallback, useEffect, useId, useMemo, useRef, useState } from 'react';
import type { MouseEvent as ReactMouseEvent } from 'react';
import type { SettingsModalProps } from '../app/dialogs';
import { GearIcon } from '../app/icons';
import { builtInLayouts, defaultEditorLayout } from '../cheque/layouts';
import { CheckCircleIcon } from '../shell/icons';
import { defaultProfile, emptyPrinterSetup, profileById } from '../printer';
import { AlignmentTab } from './AlignmentTab';
import { BrandingTab } from './BrandingTab';
import { DatabaseTab } from './DatabaseTab';
import { PrinterTab } from './PrinterTab';
import { ownEntry, previewLayout, toEditorLayout } from './conversions';
import { PreviewOverlay, printSampleCheque } from './samplePrint';
import { SettingsPopup, type SettingsPopupRequest } from './SettingsPopup';
import { settingsTabIcons } from './tabIcons';
import { settingsTabs, type EscapeLayers, type SettingsTab } from './types';
import { useSettingsEditor } from './useSettingsEditor';
import './settings.css';

const shownTabs = settingsTabs;
const tabLabels: Record<SettingsTab, string> = {
  alignment: 'tabChequeAlignment',
  printer: 'tabPrinter',
  branding: 'tabBrandingCompany',
  database: 'tabDbOperations',
};

export const SAVED_NOTE_MS = 2500;

const asTab = (value: string): SettingsTab => ((shownTabs as readonly string[]).includes(value) ? (value as SettingsTab) : 'alignment');

export default function SettingsModal(props: SettingsModalProps) {
  const { t, isOpen, onClose, onSaveSettings, currentBank, currentChequeNo, bankChequeNos } = props;
  const printerSetup = props.printerSetup ?? emptyPrinterSetup();
  const titleId = useId();
  const [tab, setTab] = useState<SettingsTab>(() => asTab(props.initialTab));
  const [popup, setPopup] = useState<SettingsPopupRequest | null>(null);
  const [unsaved, setUnsaved] = useState<{ action: () => void } | null>(null);
  const [previewOpen, setPreviewOpen] = useState(false);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [selectedProfileId, setSelectedProfileId] = useState(() => defaultProfile(printerSetup)?.id ?? '');
  const [savedNote, setSavedNote] = useState(false);
  const noteTimer = useRef<number | undefined>(undefined);
  const showSavedNote = useCallback(() => {
    setSavedNote(true);
    window.clearTimeout(noteTimer.current);
    noteTimer.current = window.setTimeout(() => setSavedNote(false), SAVED_NOTE_MS);
  }, []);
  useEffect(() => () => window.clearTimeout(noteTimer.current), []);
  // A selection whose profile is gone (or a setup that arrived later) falls back to the default profile.
  useEffect(() => {
    if (!printerSetup.profiles.some((p) => p.id === selectedProfileId)) setSelectedProfileId(defaultProfile(printerSetup)?.id ?? '');
  }, [printerSetup, selectedProfileId]);
  const layers = useRef<EscapeLayers>({});
  const showPopup = useCallback((p: SettingsPopupRequest) => setPopup(p), []);
  const closePopup = useCallback(() => setPopup(null), []);

  const s = useSettingsEditor({ t, currentChequeNo, bankChequeNos, onSaveSettings, showPopup });
  const { setBank, loadBankSettings } = s;
  const bankRef = useRef(s.bank);
  bankRef.current = s.bank;

  // Opening, and a new bank in the main window, load that bank; the dialog's own choices do not.
  useEffect(() => {
    if (!isOpen) return;
    const bank = currentBank || bankRef.current || 'Default';
    setBank(bank);
    void loadBankSettings(bank);
  }, [isOpen, currentBank, setBank, loadBankSettings]);

  const guardUnsaved = useCallback(
    (action: () => void) => {
      if (!s.dirty) action();
      else setUnsaved({ action });
    },
    [s.dirty],
  );
  const requestClose = useCallback(() => guardUnsaved(onClose), [guardUnsaved, onClose]);

  const saveAndContinue = async () => {
    const pending = unsaved;
    setUnsaved(null);
    if (pending && (await s.saveTemplate({ silent: true }))) pending.action();
  };
  const discard = () => {
    const pending = unsaved;
    setUnsaved(null);
    s.forgetSaved();
    pending?.action();
  };

  // Escape: the top layer first, the dialog itself last (through the guard).
  const escape = useRef<() => void>(() => undefined);
  escape.current = () => {
    if (previewOpen) setPreviewOpen(false);
    else if (unsaved) setUnsaved(null);
    else if (layers.current.restoreConfirm) layers.current.restoreConfirm();
    else if (layers.current.pinPrompt) layers.current.pinPrompt();
    else if (popup) closePopup();
    else requestClose();
  };
  useEffect(() => {
    if (!isOpen) return undefined;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      escape.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [isOpen]);

  // Dragging by the header.
  const dragStart = useRef<{ x: number; y: number } | null>(null);
  const startDrag = (e: ReactMouseEvent) => {
    if (e.button !== 0) return;
    dragStart.current = { x: e.clientX - offset.x, y: e.clientY - offset.y };
    const move = (m: MouseEvent) => {
      if (dragStart.current) setOffset({ x: m.clientX - dragStart.current.x, y: m.clientY - dragStart.current.y });
    };
    const up = () => {
      dragStart.current = null;
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  const preview = useMemo(() => previewLayout(s.editor, s.branding), [s.editor, s.branding]);
  const sampleProfile = printerSetup.profiles.length ? profileById(printerSetup, selectedProfileId) : null;
  const resetAlignment = () => s.setEditor(toEditorLayout(ownEntry(builtInLayouts, s.bank) ?? defaultEditorLayout));

  if (!isOpen) return null;
  const editing = tab === 'alignment' || tab === 'branding';
  return (
    <div className="modal-overlay settings-overlay">
      <div
        className="settings-modal"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        style={{ transform: `translate(${offset.x}px, ${offset.y}px)` }}
      >
        <div className="settings-header" onMouseDown={startDrag}>
          <GearIcon size={18} />
          <h2 id={titleId}>{t('systemSettingsTitle')}</h2>
          <button
            type="button"
            className="settings-close"
            title={t('btnClose')}
            aria-label={t('btnClose')}
            onMouseDown={(e) => e.stopPropagation()}
            onClick={requestClose}
          >
            ✕
          </button>
        </div>
        <div className="settings-tabs" role="tablist">
          {shownTabs.map((id) => {
            const Icon = settingsTabIcons[id];
            return (
              <button
                key={id}
                type="button"
                role="tab"
                aria-selected={tab === id}
                className={`settings-tab${tab === id ? ' settings-tab--active' : ''}`}
                onClick={() => setTab(id)}
              >
                <Icon size={15} />
                {t(tabLabels[id])}
              </button>
            );
          })}
        </div>
        <div className="settings-body" role="tabpanel">
          {tab === 'alignment' && (
            <AlignmentTab
              t={t}
              editor={s}
              currentBank={currentBank}
              guardUnsaved={guardUnsaved}
              showPopup={showPopup}
              onSaveSettings={onSaveSettings}
              onBankDefaultsChanged={props.onBankDefaultsChanged}
              printerSetup={printerSetup}
            />
          )}
          {tab === 'printer' && (
            <PrinterTab
              t={t}
              setup={printerSetup}
              onSetupChange={props.onPrinterSetupChange}
              selectedId={selectedProfileId}
              onSelect={setSelectedProfileId}
              editor={s}
              onSaveSettings={onSaveSettings}
              showPopup={showPopup}
              closePopup={closePopup}
              onChanged={showSavedNote}
            />
          )}
          {tab === 'branding' && <BrandingTab t={t} editor={s} showPopup={showPopup} />}
          {tab === 'database' && (
            <DatabaseTab
              t={t}
              editor={s}
              printerSetup={printerSetup}
              onSaveSettings={onSaveSettings}
              onRefreshRecords={props.onRefreshRecords}
              onUpdatePayees={props.onUpdatePayees}
              showPopup={showPopup}
              layers={layers}
            />
          )}
        </div>
        <div className="settings-footer">
          {editing ? (
            <>
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={requestClose}>
                {t('btnCancel')}
              </button>
              <div className="settings-footer-right">
                <button type="button" className="vk-btn vk-btn--navy vk-btn--auto" onClick={() => setPreviewOpen(true)}>
                  {t('btnPreviewPrint')}
                </button>
                <button type="button" className="vk-btn vk-btn--warning vk-btn--auto" onClick={resetAlignment}>
                  {t('btnResetAlignment')}
                </button>
                <button
                  type="button"
                  className="vk-btn vk-btn--success vk-btn--auto"
                  disabled={!s.loaded}
                  title={s.loaded ? undefined : t('settingsNotLoadedMsg')}
                  onClick={() => void s.saveTemplate()}
                >
                  {tab === 'alignment' ? t('btnUpdateSaveTemplate') : t('btnSaveSettings')}
                </button>
              </div>
            </>
          ) : (
            <div className="settings-footer-right">
              {tab === 'printer' && savedNote && (
                <span className="settings-saved-note" role="status">
                  <CheckCircleIcon size={14} /> {t('printerChangeSaved')}
                </span>
              )}
              <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={requestClose}>
                {t('btnClose')}
              </button>
            </div>
          )}
        </div>
      </div>

      {unsaved && (
        <div className="settings-popup-overlay">
          <div className="settings-popup" role="alertdialog" aria-modal="true" aria-label={t('unsavedChangesTitle')}>
            <h3 className="vk-popup-title">{t('unsavedChangesTitle')}</h3>
            <p className="settings-popup-message">{t('unsavedChangesMsg', { bank: s.bank })}</p>
            <div className="vk-dialog-actions settings-unsaved-actions">
              <button type="button" className="vk-btn vk-btn--success" autoFocus onClick={() => void saveAndContinue()}>
                {t('btnSaveAndContinue')}
              </button>
              <button type="button" className="vk-btn vk-btn--danger" onClick={discard}>
                {t('btnDiscard')}
              </button>
              <button type="button" className="vk-btn vk-btn--outline" onClick={() => setUnsaved(null)}>
                {t('btnCancel')}
              </button>
            </div>
          </div>
        </div>
      )}
      <SettingsPopup popup={popup} onClose={closePopup} t={t} />
      {previewOpen && (
        <PreviewOverlay bank={s.bank} layout={preview} t={t} onClose={() => setPreviewOpen(false)} onPrint={() => void printSampleCheque(sampleProfile)} />
      )}
    </div>
  );
}
