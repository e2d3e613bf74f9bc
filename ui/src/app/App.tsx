// The main window. Its flows live in the hooks beside this file: start-up load
// (useChequeSettings), printer (usePrinterSetup), print (usePrintFlow), history (useHistory),
// reminders, updates, keyboard, focus and background work.
import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import ChequeCanvas from '../cheque/ChequeCanvas';
import './app.css';
import { applyUiLanguage, translatorFor } from '../i18n';
import type { PrinterProfile } from '../printer';
import { PrinterSetupWizard } from '../printer/PrinterSetupWizard';
import { PrinterCalibSheet, PrinterTestSheet } from '../printer/sheets';
import BankUpdateDialog from '../remote/BankUpdateDialog';
import { useBankUpdateOffer } from '../remote/useBankUpdateOffer';
import CustomPopup from '../shell/CustomPopup';
import ErrorBoundary from '../shell/ErrorBoundary';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { afterPaint, perfMark, perfMarkAfterPaint } from '../shell/perf';
import ShortcutsModal from '../shell/ShortcutsModal';
import { chequeFormDefaults, isRecordableChequeNo, payeeNames, payeeSuggestions, previewForm, type ChequeForm, type ChequeRow } from './chequeForm';
import ChequeFormPanel, { wordsForAmount } from './ChequeFormPanel';
import { DiagnosticsModal, preloadDialogsWhenIdle, ReportsModal, SettingsModal, UserGuideModal } from './dialogs';
import Footer from './Footer';
import { FIELD_IDS, focusAndSelect, focusBankTrigger, focusDateInput, focusFirstDirectOrder, later, openDatePicker } from './formFocus';
import Header from './Header';
import HistorySection from './HistorySection';
import { maker } from './maker';
import TitleBar from './TitleBar';
import logoUrl from '../../../config/icons/128x128.png';
import { useBackgroundWork, useClock } from './useBackgroundWork';
import { useChequeSettings } from './useChequeSettings';
import { isHit, useDuplicateFlag } from './useDuplicateFlag';
import { useFocusTrap } from './useFocusTrap';
import { useHistory } from './useHistory';
import { usePageErrors } from './usePageErrors';
import { usePopup } from './usePopup';
import { usePrinterSetup } from './usePrinterSetup';
import { usePrintFlow } from './usePrintFlow';
import { useReminders } from './useReminders';
import { useShortcuts } from './useShortcuts';
import { useTheme } from './useTheme';
import { useUpdates } from './useUpdates';
import { useWindowFrame } from './useWindowFrame';
import LegalDisclaimerModal from '../guide/LegalDisclaimerModal';
import OldMsiDialog from '../oldcopy/OldMsiDialog';
import { useOldCopy } from '../oldcopy/useOldCopy';
import { printFailedPopup, saveFailedPopup } from '../vouchers/pdfPopups';
import { usePdfJob } from '../vouchers/usePdfJob';

// As soon as this module has loaded: the automation mark, and no browser context menu.
void perfMark('js-start');
window.addEventListener('contextmenu', (e) => e.preventDefault());

export const BANK_FOCUS_AT_START_MS = 150;

type OpenDialog = null | 'settings' | 'reports';

export default function App() {
  const [form, setForm] = useState<ChequeForm>(() => chequeFormDefaults());
  const update = useCallback((change: Partial<ChequeForm>) => setForm((f) => ({ ...f, ...change })), []);
  const [language, setLanguage] = useState('en');
  const t = useMemo(() => translatorFor(language), [language]);
  const [dataVersion, setDataVersion] = useState(0);
  const bumpData = useCallback(() => setDataVersion((v) => v + 1), []);

  const { popup, showPopup, closePopup, currentPopup } = usePopup();
  const oldCopy = useOldCopy(showPopup, t);
  const [openDialog, setOpenDialog] = useState<OpenDialog>(null);
  const [settingsTab, setSettingsTab] = useState('alignment');
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [legalOpen, setLegalOpen] = useState(false);
  const [guideOpen, setGuideOpen] = useState(false);
  const [guideMounted, setGuideMounted] = useState(false);
  const [diagnosticsOpen, setDiagnosticsOpen] = useState(false);
  const [wizardOpen, setWizardOpen] = useState(false);
  const [payeeListOpen, setPayeeListOpen] = useState(false);

  const settings = useChequeSettings(setForm);
  const printer = usePrinterSetup(popup !== null, showPopup, t);
  const history = useHistory(dataVersion);
  const duplicate = useDuplicateFlag(form.bank, form.chequeNo, dataVersion);
  const reminders = useReminders(dataVersion, language);
  const theme = useTheme();
  const frame = useWindowFrame();
  const now = useClock();
  const updates = useUpdates({ t, showPopup, closePopup, currentPopup });
  const bankOffer = useBankUpdateOffer({ t, showPopup, closePopup, resetBankLayouts: settings.resetBankLayouts });
  usePageErrors();

  useEffect(() => {
    invoke('get_app_version', {}).then(
      (v) => typeof v === 'string' && v && updates.setAppVersion(v),
      () => undefined,
    );
  }, [updates.setAppVersion]);

  const openSettings = useCallback((tab?: string) => {
    if (tab) setSettingsTab(tab);
    setOpenDialog('settings');
  }, []);
  const openGuide = useCallback(() => {
    setGuideMounted(true);
    setGuideOpen(true);
  }, []);

  const layout = settings.layouts[form.bank] ?? settings.layouts.Default;
  const { requestPrint, holdsUnprinted } = usePrintFlow({
    form,
    setForm,
    t,
    showPopup,
    closePopup,
    printerLoaded: printer.loaded,
    printerSetup: printer.setup,
    profile: printer.profile,
    layout,
    openPrinterWizard: () => setWizardOpen(true),
    onChequeSaved: () => {
      bumpData();
      history.showToday();
    },
    storeNextChequeNo: settings.storeNextChequeNo,
    focusBankField: () => focusBankTrigger(),
  });

  // The wizard's new profile is appended and made the default; printing resumes only when the
  // clerk presses Print again.
  const saveWizardProfile = async (profile: PrinterProfile) => {
    try {
      await printer.addProfile(profile);
      setWizardOpen(false);
    } catch (e) {
      showPopup({ type: 'error', title: t('saveErrorTitle'), message: errorWords(e, t) });
    }
  };

  const resetChequeForm = useCallback(() => {
    const bank = settings.defaultBank;
    setForm(chequeFormDefaults(bank, settings.chequeNosRef.current[bank] ?? ''));
    later(50, () => focusBankTrigger());
  }, [settings.defaultBank, settings.chequeNosRef]);

  const deleteChequeWithRollback = useCallback(
    async (cheque: ChequeRow | number, pin?: string) => {
      const id = typeof cheque === 'number' ? cheque : cheque.id;
      await invoke('delete_cheque_secure', { id, pin: pin ?? '' });
      if (typeof cheque !== 'number') await settings.rollBackChequeNo(cheque);
      bumpData();
      return true;
    },
    [settings.rollBackChequeNo, bumpData],
  );

  const refreshRecordsAndPayees = useCallback(() => {
    bumpData();
    invoke('get_saved_payees', {}).then(
      (answer) => settings.setSavedPayees(Array.isArray(answer) ? payeeNames(answer) : []),
      (e) => console.error('Saved payees load error:', e),
    );
  }, [bumpData, settings.setSavedPayees]);

  const suggestions = useMemo(
    () => payeeSuggestions(settings.savedPayees, history.historyPayees, form.payee),
    [settings.savedPayees, history.historyPayees, form.payee],
  );

  const addPayee = async () => {
    const name = form.payee.trim();
    if (!name) {
      showPopup({ type: 'error', title: t('requiredFieldsTitle'), message: t('payeeRequiredMsg') });
      return;
    }
    const known = payeeSuggestions(settings.savedPayees, history.historyPayees, '');
    if (known.some((n) => n.toLowerCase() === name.toLowerCase())) {
      showPopup({ type: 'info', title: t('payeeName'), message: 'Payee already exists in the list.' });
      return;
    }
    try {
      await invoke('add_saved_payee', { name });
      settings.setSavedPayees((list) => [...list, name]);
      showPopup({ type: 'success', title: t('payeeName'), message: `'${name}' added to Payee list.` });
    } catch (e) {
      console.error('Add payee error:', e);
      showPopup({ type: 'error', title: t('saveErrorTitle'), message: t('saveErrorMsg') });
    }
  };

  const onChequeNoLeft = async () => {
    const number = form.chequeNo.trim();
    if (!isRecordableChequeNo(number) || !form.bank.trim() || holdsUnprinted(form)) return;
    try {
      const hit = await invoke('find_cheque_no', { bank: form.bank, chequeNo: number });
      if (isHit(hit)) {
        showPopup({
          type: 'warning',
          title: t('duplicateChequeTitle'),
          message: t('duplicateChequeWarning', { bank: form.bank, chq: number }),
          confirmText: t('btnOk'),
        });
      }
    } catch (e) {
      console.error('Duplicate check error:', e);
    }
  };

  // The history's report: the PDF code loads on first use; that it could not be loaded is told
  // like any other failure of the save or the print.
  const historyReport = () => ({ rows: history.rows, filterOn: history.filterOn, from: history.from, to: history.to, logo: logoUrl, t, showPopup });
  const historyJob = usePdfJob();
  const historyPdf = (action: 'saveHistoryPdf' | 'printHistoryPdf') =>
    historyJob.run(action, async () => {
      let actions: typeof import('../vouchers/pdfActions');
      try {
        actions = await import('../vouchers/pdfActions');
      } catch (e) {
        const saving = action === 'saveHistoryPdf';
        console.error(saving ? 'PDF Save Error:' : 'PDF Print Error:', e);
        showPopup(saving ? saveFailedPopup(t, e) : printFailedPopup(t));
        return;
      }
      await actions[action](historyReport());
    });

  // Start: the bank field takes the focus; once settings and the first history are in, the
  // dialog chunks load in the background and the window reports itself ready.
  useEffect(() => {
    const timer = later(BANK_FOCUS_AT_START_MS, () => focusBankTrigger());
    return () => window.clearTimeout(timer);
  }, []);
  const readyMarked = useRef(false);
  // Both loads only ever finish: the ready window is drawn by the render that holds them.
  const ready = settings.loaded && history.firstLoadDone;
  // The print sheets stay off-screen until printed, and they are most of the page's elements:
  // they join it once the ready window is drawn.
  const [sheetsMounted, setSheetsMounted] = useState(false);
  useEffect(() => {
    if (readyMarked.current || !ready) return;
    readyMarked.current = true;
    // The past payees are a grouping of the whole register: asked for once the window is drawn.
    void afterPaint().then(() => {
      history.wantPayees();
      setSheetsMounted(true);
    });
    const cancel = preloadDialogsWhenIdle();
    void perfMarkAfterPaint('main-ready');
    return cancel;
  }, [ready, history.wantPayees]);
  // A clerk who reaches the payee field before the window is ready gets the past payees at once.
  useEffect(() => {
    if (payeeListOpen) history.wantPayees();
  }, [payeeListOpen, history.wantPayees]);

  useBackgroundWork({
    checkForUpdates: (silent) => void updates.checkForUpdates(silent),
    onBanksOffered: bankOffer.setOfferedBanks,
    onOldCopy: oldCopy.offer,
  });

  const changeLanguage = (code: string) => setLanguage(applyUiLanguage(code));

  const blockingOpen = openDialog !== null || legalOpen || guideOpen || popup !== null || wizardOpen;
  useShortcuts({
    popupShown: () => currentPopup() !== null,
    cancelPopup: () => {
      const p = currentPopup();
      p?.onCancel?.();
      closePopup();
    },
    guideOpen,
    legalOpen,
    closeGuide: () => setGuideOpen(false),
    closeLegal: () => setLegalOpen(false),
    blockingOpen,
    print: () => void requestPrint(false),
    focusDate: focusDateInput,
    focusPayee: () => focusAndSelect(FIELD_IDS.payee),
    focusAmount: () => focusAndSelect(FIELD_IDS.amount),
    focusBank: () => focusBankTrigger(true),
    focusDirectOrders: focusFirstDirectOrder,
    clearForm: resetChequeForm,
    openSettings: () => openSettings(),
    openReports: () => setOpenDialog('reports'),
    openGuide,
    openLegal: () => setLegalOpen(true),
  });

  const openKey = [openDialog, popup && 'popup', shortcutsOpen && 'shortcuts', legalOpen && 'legal', guideOpen && 'guide', wizardOpen && 'wizard', diagnosticsOpen && 'diag']
    .filter(Boolean)
    .join(',');
  useFocusTrap(openKey);

  // A press outside any control takes the focus off the focused element.
  useEffect(() => {
    const keep = 'input, button, select, textarea, a, .custom-select-trigger, .custom-datepicker-input, [tabindex="0"]';
    const onPress = (e: MouseEvent) => {
      if ((e.target as Element | null)?.closest?.(keep)) return;
      if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, []);

  const words = wordsForAmount(form.amount);

  const support = () =>
    showPopup({
      type: 'confirm',
      title: t('customerSupport'),
      message: `Contact Orvantix Support: ${maker.supportPhone} | ${maker.supportEmail}`,
      confirmText: t('diagTitle'),
      cancelText: t('btnClose'),
      onConfirm: () => {
        closePopup();
        setDiagnosticsOpen(true);
      },
      onCancel: closePopup,
    });

  return (
    <div className="app-root" data-main-ready={ready ? '' : undefined}>
      <TitleBar
        t={t}
        language={language}
        onLanguage={changeLanguage}
        dark={theme.dark}
        onToggleTheme={theme.toggleTheme}
        onSettings={() => openSettings()}
        updateAvailable={updates.updateAvailable}
        percent={updates.percent}
        onCheckUpdates={() => void updates.checkForUpdates(false)}
        maximized={frame.maximized}
        onMinimize={frame.minimize}
        onToggleMaximize={frame.toggleMaximize}
        onClose={frame.close}
        onStartDrag={frame.startDragging}
      />
      <Header t={t} language={language} appVersion={updates.appVersion} now={now} onShortcuts={() => setShortcutsOpen(true)} onSupport={support} />
      <main className="content">
        <ChequeFormPanel
          t={t}
          language={language}
          form={form}
          update={update}
          company={settings.company}
          bankChoices={settings.bankChoices}
          onBankChosen={(bank) => {
            update({ bank, chequeNo: settings.chequeNosRef.current[bank] ?? '' });
            later(50, openDatePicker);
          }}
          onPastDate={() => showPopup({ type: 'error', title: t('invalidDateTitle'), message: t('invalidDateMsg') })}
          payeeSuggestions={suggestions}
          payeeListOpen={payeeListOpen}
          setPayeeListOpen={setPayeeListOpen}
          onAddPayee={() => void addPayee()}
          duplicate={duplicate && !holdsUnprinted(form)}
          onChequeNoLeft={() => void onChequeNoLeft()}
          profile={printer.profile}
          onPrinterBox={() => openSettings('printer')}
          remindersOn={reminders.enabled}
          onReminders={reminders.setEnabled}
          onClear={resetChequeForm}
          onPrint={(forceDialog) => void requestPrint(forceDialog)}
          onPrinterSetupMenu={() => openSettings('printer')}
        />
        <div className="preview-panel">
          <div className="preview-title">
            {t('chequePreview')} <span className="preview-bank">{form.bank}</span>
          </div>
          <div className="cheque-print-wrapper">
            <ChequeCanvas form={previewForm(form)} words={words === '—' ? '' : words} calibration={layout} />
          </div>
          <HistorySection
            t={t}
            language={language}
            rows={history.shown.rows}
            count={history.shown.count}
            from={history.from}
            to={history.to}
            onFrom={history.setFrom}
            onTo={history.setTo}
            onFilter={() => history.setFilterOn(true)}
            onShowAll={history.showAll}
            onFullReport={() => setOpenDialog('reports')}
            pdfBusy={historyJob.busy === null ? undefined : historyJob.busy === 'saveHistoryPdf' ? 'save' : 'print'}
            onSavePdf={() => historyPdf('saveHistoryPdf')}
            onPrintPdf={() => historyPdf('printHistoryPdf')}
          />
        </div>
      </main>
      <Footer t={t} onGuide={openGuide} onLegal={() => setLegalOpen(true)} />

      <ErrorBoundary name="LegalDisclaimerModal" t={t} onClose={() => setLegalOpen(false)}>
        <LegalDisclaimerModal isOpen={legalOpen} onClose={() => setLegalOpen(false)} />
      </ErrorBoundary>
      {guideMounted && (
        <ErrorBoundary name="UserGuideModal" t={t} onClose={() => setGuideOpen(false)}>
          <Suspense fallback={null}>
            <UserGuideModal isOpen={guideOpen} onClose={() => setGuideOpen(false)} />
          </Suspense>
        </ErrorBoundary>
      )}
      {openDialog === 'settings' && (
        <ErrorBoundary name="SettingsModal" t={t} onClose={() => setOpenDialog(null)}>
          <Suspense fallback={null}>
            <SettingsModal
              t={t}
              isOpen
              initialTab={settingsTab}
              printerSetup={printer.setup}
              onPrinterSetupChange={printer.setSetup}
              onBankDefaultsChanged={settings.resetBankLayouts}
              currentBank={form.bank}
              currentChequeNo={form.chequeNo}
              bankChequeNos={settings.bankChequeNos}
              onClose={() => {
                setOpenDialog(null);
                setSettingsTab('alignment');
              }}
              onSaveSettings={settings.applySettingsChange}
              onUpdatePayees={settings.setSavedPayees}
              onRefreshRecords={refreshRecordsAndPayees}
            />
          </Suspense>
        </ErrorBoundary>
      )}
      {openDialog === 'reports' && (
        <ErrorBoundary name="ReportsModal" t={t} onClose={() => setOpenDialog(null)}>
          <Suspense fallback={null}>
            <ReportsModal
              t={t}
              chequeDataVersion={dataVersion}
              onUpdatePayees={settings.setSavedPayees}
              onDeleteCheque={deleteChequeWithRollback}
              onClose={() => setOpenDialog(null)}
              onPopup={(p) => (p ? showPopup(p) : closePopup())}
              logo={logoUrl}
              onRefreshRecords={bumpData}
              savedPayeesProp={settings.savedPayees}
            />
          </Suspense>
        </ErrorBoundary>
      )}
      {sheetsMounted && (
        <ErrorBoundary name="PrintSheets" t={t}>
          <PrinterTestSheet t={t} />
          <PrinterCalibSheet t={t} />
        </ErrorBoundary>
      )}
      <ErrorBoundary name="PrinterSetupWizard" t={t} onClose={() => setWizardOpen(false)}>
        <PrinterSetupWizard isOpen={wizardOpen} profile={null} onClose={() => setWizardOpen(false)} onSave={(p) => void saveWizardProfile(p)} t={t} />
      </ErrorBoundary>
      {diagnosticsOpen && (
        <ErrorBoundary name="DiagnosticsModal" t={t} onClose={() => setDiagnosticsOpen(false)}>
          <Suspense fallback={null}>
            <DiagnosticsModal t={t} lang={language} onClose={() => setDiagnosticsOpen(false)} />
          </Suspense>
        </ErrorBoundary>
      )}
      {shortcutsOpen && (
        <ErrorBoundary name="ShortcutsModal" t={t} onClose={() => setShortcutsOpen(false)}>
          <ShortcutsModal t={t} onClose={() => setShortcutsOpen(false)} />
        </ErrorBoundary>
      )}
      <ErrorBoundary name="CustomPopup" t={t} onClose={closePopup}>
        <CustomPopup popup={popup} onClose={closePopup} t={t} />
      </ErrorBoundary>
      {bankOffer.offeredBanks.length > 0 && !popup && (
        <ErrorBoundary name="BankUpdateDialog" t={t} onClose={bankOffer.notNow}>
          <BankUpdateDialog banks={bankOffer.offeredBanks} onApply={bankOffer.applyOffered} onNotNow={bankOffer.notNow} t={t} />
        </ErrorBoundary>
      )}
      {oldCopy.pending && bankOffer.offeredBanks.length === 0 && !popup && (
        <ErrorBoundary name="OldMsiDialog" t={t} onClose={oldCopy.clear}>
          <OldMsiDialog
            t={t}
            version={oldCopy.pending.version}
            busy={oldCopy.busy}
            onRemove={() => void oldCopy.remove()}
            onNotNow={oldCopy.notNow}
            onDontAsk={oldCopy.dontAsk}
          />
        </ErrorBoundary>
      )}
    </div>
  );
}
