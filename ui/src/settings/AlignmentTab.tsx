// The per-bank layout editor: saved layouts, the field grid and the bank's cheque number.
import { useMemo, useState, type ReactNode } from 'react';
import { sanitizeChequeNoInput } from '../app/chequeForm';
import { bankList } from '../cheque/banks';
import { fitFormOf, leafItemKeys, payeeRunsInto } from '../cheque/fit';
import { builtInLayouts } from '../cheque/layouts';
import type { TFunction } from '../i18n';
import { defaultProfile, layoutBaseCalibration, resolvePrinterName, type PrinterSetup } from '../printer';
import { appliedBankUpdates, undoBankUpdate, useRemoteProfilesVersion } from '../remote/profiles';
import CustomSelect from '../shell/CustomSelect';
import { errorWords } from '../shell/errorWords';
import { opener } from '../shell/native';
import { buildLayoutExport, layoutExportFileName } from './backupFiles';
import { capitalizeWords, ownEntry, previewLayout, toEditorLayout, withEntry, withoutEntry, type DraftPoint, type EditorDraft, type PointMember } from './conversions';
import { NumberInput } from './fields';
import { sampleChequeForm, sampleWords } from './samplePrint';
import type { SettingsPopupRequest } from './SettingsPopup';
import { appVersionText, backupFolder, LAYOUT_FILTER, saveJsonFile } from './settingsFiles';
import { readSetting, storeSetting, type SettingsChange } from './types';
import { layoutFor, type SettingsEditor } from './useSettingsEditor';

export const chequeFonts = ['Inter', 'Arial', 'Times New Roman', 'Roboto', 'Calibri', 'Verdana', 'Tahoma', 'Georgia', 'Trebuchet MS', 'Lucida Console'];

const pointCards: ReadonlyArray<{ member: PointMember; label: string }> = [
  { member: 'date', label: 'colDate' },
  { member: 'payee', label: 'colPayee' },
  { member: 'amount', label: 'amount' },
  { member: 'wordsLine1', label: 'wordsLine1Label' },
  { member: 'wordsLine2', label: 'wordsLine2Label' },
  { member: 'wordsLine3', label: 'wordsLine3Label' },
];
const markCards: ReadonlyArray<{ member: PointMember; label: string }> = [
  { member: 'crossing', label: 'cross' },
  { member: 'acPayee', label: 'accountPayee' },
  { member: 'notNeg', label: 'notNegotiable' },
  { member: 'cutBearer', label: 'cutBearer' },
];

/** The names Saved Layouts offers: the banks, then the user's own layouts. */
export function layoutChoices(saved: Record<string, unknown>): string[] {
  const banks = [...new Set(bankList)];
  return [...banks, ...Object.keys(saved).filter((name) => !banks.includes(name))];
}

export function setMemberField(editor: EditorDraft, member: keyof EditorDraft, field: string, text: string): EditorDraft {
  const current = editor[member];
  const inner = typeof current === 'object' && current !== null ? current : {};
  return { ...editor, [member]: { ...inner, [field]: text } };
}

function Card({ title, children, wide }: { title: ReactNode; children: ReactNode; wide?: boolean }) {
  return (
    <div className={`settings-card${wide ? ' settings-card--wide' : ''}`}>
      <div className="settings-card-title">{title}</div>
      <div className="settings-card-body">{children}</div>
    </div>
  );
}

export function PointInputs({
  editor,
  member,
  onEdit,
}: {
  editor: EditorDraft;
  member: PointMember;
  onEdit: (member: PointMember, field: string, text: string) => void;
}) {
  const point = (editor[member] ?? {}) as DraftPoint;
  return (
    <div className="settings-xy">
      <NumberInput label="X" value={point.x} step={0.5} fallback={0} unit="mm" onChange={(v) => onEdit(member, 'x', v)} />
      <NumberInput label="Y" value={point.y} step={0.5} fallback={0} unit="mm" onChange={(v) => onEdit(member, 'y', v)} />
    </div>
  );
}

export interface AlignmentTabProps {
  t: TFunction;
  editor: SettingsEditor;
  currentBank: string;
  guardUnsaved: (action: () => void) => void;
  showPopup: (popup: SettingsPopupRequest) => void;
  onSaveSettings: (change: SettingsChange) => void;
  onBankDefaultsChanged: (banks: string[]) => void;
  printerSetup: PrinterSetup;
}

export function AlignmentTab({ t, editor: s, currentBank, guardUnsaved, showPopup, onSaveSettings, onBankDefaultsChanged, printerSetup }: AlignmentTabProps) {
  const [newName, setNewName] = useState('');
  // Redraws when the maker's bank updates are applied or undone.
  useRemoteProfilesVersion();
  const { editor, bank } = s;
  const saveError = (message = t('saveErrorMsg')) => showPopup({ type: 'error', title: t('saveErrorTitle'), message });
  const edit = (member: keyof EditorDraft, field: string, text: string) => s.setEditor((e) => setMemberField(e, member, field, text));
  const overlap = useMemo(() => payeeRunsInto(fitFormOf(sampleChequeForm(bank), sampleWords), previewLayout(editor)), [bank, editor]);

  const chooseLayout = (name: string) => {
    if (name === bank) return;
    guardUnsaved(() => {
      s.setBank(name);
      if (ownEntry(s.savedLayouts, name) !== undefined || ownEntry(builtInLayouts, name) !== undefined) {
        s.loadEditor(layoutFor(name, s.savedLayouts));
      }
    });
  };

  const setAsDefault = async () => {
    try {
      await storeSetting('default_bank', bank);
      onSaveSettings({ defaultBank: bank });
      showPopup({ type: 'info', title: t('defaultBankTitle'), message: `"${bank}" ${t('defaultBankMsg')}` });
    } catch (e) {
      console.error('Default bank error:', e);
      saveError();
    }
  };

  const deleteLayout = async () => {
    if (ownEntry(builtInLayouts, bank) !== undefined) {
      showPopup({ type: 'error', title: t('actionDeniedTitle'), message: t('defaultLayoutCannotDeleteMsg') });
      return;
    }
    if (!s.loaded) {
      s.notLoaded();
      return;
    }
    const deleted = bank;
    try {
      const next = withoutEntry(s.savedLayouts, deleted);
      const storedDefault = await readSetting('default_bank', 'Default');
      await storeSetting('saved_layouts', JSON.stringify(next));
      if (storedDefault === deleted) await storeSetting('default_bank', 'Default');
      s.setSavedLayouts(next);
      s.setBank('Default');
      s.loadEditor(layoutFor('Default', next));
      const change: SettingsChange = { layouts: next, branding: s.branding };
      if (storedDefault === deleted || currentBank === deleted) change.defaultBank = 'Default';
      onSaveSettings(change);
      showPopup({ type: 'info', title: t('deleteSuccessTitle'), message: `"${deleted}" ${t('layoutDeletedMsg')}` });
    } catch (e) {
      console.error('Layout delete error:', e);
      saveError(t('layoutDeleteErrorMsg'));
    }
  };

  // The bank's layout as a file for the maker: the values being edited, no pictures.
  const sendLayoutFile = async () => {
    try {
      const now = new Date();
      const profile = defaultProfile(printerSetup);
      const file = buildLayoutExport({
        bank,
        layout: editor,
        printerProfile: profile,
        printerName: profile ? await resolvePrinterName(profile) : '',
        layoutBase: layoutBaseCalibration(printerSetup),
        appVersion: await appVersionText(),
        now,
      });
      const written = await saveJsonFile(await backupFolder(), layoutExportFileName(bank, now), LAYOUT_FILTER, file);
      if (!written) return;
      showPopup({
        type: 'info',
        title: t('layoutSentTitle'),
        message: t('layoutSentMsg', { file: '' }).trim(),
        filePath: written,
        secondaryAction: {
          label: t('btnOpenFolder'),
          onClick: () => void opener.revealItemInDir(written).catch((e: unknown) => console.error('Reveal error:', e)),
        },
      });
    } catch (e) {
      console.error('Layout export error:', e);
      saveError(errorWords(e, t));
    }
  };

  const remoteInUse = ownEntry(s.savedLayouts, bank) === undefined && appliedBankUpdates().some((u) => u.bank === bank);
  const undoRemoteLayout = async () => {
    const undone = bank;
    try {
      await undoBankUpdate(undone);
      onBankDefaultsChanged([undone]);
      const builtIn = ownEntry(builtInLayouts, undone);
      if (builtIn) s.loadEditor(toEditorLayout(builtIn));
      else {
        s.setBank('Default');
        s.loadEditor(layoutFor('Default', s.savedLayouts));
      }
      showPopup({ type: 'info', title: t('bankUpdTitle'), message: t('bankUpdUndone', { bank: undone }) });
    } catch (e) {
      console.error('Bank update undo error:', e);
      saveError(errorWords(e, t));
    }
  };

  const saveAsNew = () => {
    const name = capitalizeWords(newName).trim();
    if (!name) return;
    s.setBank(name);
    setNewName('');
    void s.saveTemplate({ layoutName: name });
  };

  const chequeNo = ownEntry(s.chequeNos, bank) ?? '';
  const setChequeNo = async () => {
    if (!s.loaded) {
      s.notLoaded();
      return;
    }
    try {
      await storeSetting('bank_cheque_numbers', JSON.stringify(s.chequeNos));
      onSaveSettings({ bankChequeNos: s.chequeNos, chequeNo });
      showPopup({ type: 'info', title: t('chequeNumUpdatedTitle'), message: `${t('chequeNo')} "${bank}" ${t('chequeNumUpdatedMsg')}` });
    } catch (e) {
      console.error('Cheque number save error:', e);
      saveError();
    }
  };

  const spacing = editor.dateSpacing ?? {};
  const fontSize = editor.globalFontSize ?? {};
  return (
    <div className="settings-alignment">
      <div className="settings-card settings-card--wide settings-top-card">
        <div className="settings-row">
          <label className="settings-label">{t('savedLayoutsLabel')}</label>
          <CustomSelect value={bank} options={layoutChoices(s.savedLayouts)} onChange={chooseLayout} className="settings-layout-select" t={t} />
          <button type="button" className="vk-btn vk-btn--navy vk-btn--auto" onClick={() => void setAsDefault()}>
            {t('btnSetAsDefault')}
          </button>
          <button type="button" className="vk-btn vk-btn--danger vk-btn--auto" onClick={() => void deleteLayout()}>
            {t('btnDelete')}
          </button>
          <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" title={t('layoutSendHint')} onClick={() => void sendLayoutFile()}>
            {t('layoutSendBtn')}
          </button>
        </div>
        {remoteInUse && (
          <div className="settings-row settings-remote-note" role="status">
            <span>{t('bankUpdInUse')}</span>
            <button type="button" className="vk-btn vk-btn--outline vk-btn--auto" onClick={() => void undoRemoteLayout()}>
              {t('btnUndo')}
            </button>
          </div>
        )}
        <div className="settings-row">
          <label className="settings-label" htmlFor="settings-new-layout">
            {t('newLayoutNameLabel')}
          </label>
          <input
            id="settings-new-layout"
            type="text"
            className="settings-text"
            placeholder={t('newLayoutPlaceholder')}
            value={newName}
            onChange={(e) => setNewName(capitalizeWords(e.target.value))}
          />
          <button type="button" className="vk-btn vk-btn--success vk-btn--auto" onClick={saveAsNew}>
            {t('btnSaveAsNew')}
          </button>
        </div>
      </div>

      <p className="settings-note">{t('alignmentNote')}</p>
      {overlap && (
        <p className="settings-note settings-note--warn" role="alert">
          {t('payeeOverlapWarning', { item: t(leafItemKeys[overlap]) })}
        </p>
      )}
      <div className="settings-grid">
        <Card title={t('chequeFontLabel')}>
          <CustomSelect value={editor.chequeFont || 'Inter'} options={chequeFonts} onChange={(font) => s.setEditor((e) => ({ ...e, chequeFont: font }))} portalMenu t={t} />
        </Card>
        {pointCards.map(({ member, label }) => (
          <Card key={member} title={t(label)}>
            <PointInputs editor={editor} member={member} onEdit={edit} />
          </Card>
        ))}
        <Card
          title={
            <span title={t('chequeNoBankTooltip', { bank })}>
              {t('currentChequeNoLabel')} <span className="settings-badge">{bank}</span>
            </span>
          }
        >
          <div className="settings-row settings-row--tight">
            <input
              type="text"
              className="settings-text"
              placeholder="Ex: 102456"
              aria-label={`${t('currentChequeNoLabel')} (${bank})`}
              value={chequeNo}
              onChange={(e) => s.setChequeNos((n) => withEntry(n, bank, sanitizeChequeNoInput(e.target.value)))}
            />
            <button type="button" className="vk-btn vk-btn--primary vk-btn--auto" onClick={() => void setChequeNo()}>
              {t('btnSet')}
            </button>
          </div>
        </Card>
        <Card title={t('dateSpacingTitle')}>
          <div className="settings-xy">
            <NumberInput label={t('spaceLabel')} value={spacing.space} step={0.1} fallback={6.5} unit="mm" onChange={(v) => edit('dateSpacing', 'space', v)} />
            <NumberInput label={t('jumpLabel')} value={spacing.jump} step={0.5} fallback={0} unit="mm" onChange={(v) => edit('dateSpacing', 'jump', v)} />
          </div>
        </Card>
        <Card title={t('globalFontSizeTitle')}>
          <NumberInput label={t('sizeLabel')} value={fontSize.size} step={1} fallback={13} unit="pt" onChange={(v) => edit('globalFontSize', 'size', v)} />
        </Card>
        {markCards.map(({ member, label }) => (
          <Card key={member} title={t(label)}>
            <PointInputs editor={editor} member={member} onEdit={edit} />
          </Card>
        ))}
      </div>
    </div>
  );
}
