// Print: check the form, warn of a number already printed, confirm, record the cheque, print
// the leaf, then step to the next number and a fresh form.
import { useCallback, useRef } from 'react';
import type { MutableRefObject } from 'react';
import { amountToWords } from '../cheque/amount';
import { amountFits, fitFormOf, fitPayee, leafItemKeys } from '../cheque/fit';
import type { BankLayout } from '../cheque/layouts';
import type { TFunction } from '../i18n';
import { pageGeometry, pageTransform, PrintNotDone, printWithProfile, type PrinterProfile, type PrinterSetup } from '../printer';
import type { PopupRequest } from '../shell/CustomPopup';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import {
  chequeFormDefaults,
  errorText,
  formatMoney,
  isRecordableChequeNo,
  localDateString,
  nextChequeNumber,
  printableAmount,
  previewForm,
  type ChequeForm,
  type ChequeRow,
} from './chequeForm';
import { isHit } from './useDuplicateFlag';
import { chequePrintCss, putPrintStyle, removePrintStyle } from './printStyle';

export const PRINT_SETTLE_MS = 500;
export const PRINT_LOCK_MIN_MS = 1200;
export const FOCUS_AFTER_RESET_MS = 100;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export interface PrintFlowDeps {
  form: ChequeForm;
  setForm: (form: ChequeForm) => void;
  t: TFunction;
  showPopup: (p: PopupRequest) => void;
  closePopup: () => void;
  printerLoaded: boolean;
  printerSetup: PrinterSetup | null;
  profile: PrinterProfile | null;
  // The layout the preview draws the form's bank with.
  layout: BankLayout;
  openPrinterWizard: () => void;
  // The register changed: bump the data version and show today's cheques.
  onChequeSaved: () => void;
  storeNextChequeNo: (bank: string, next: string) => Promise<void>;
  focusBankField: () => boolean;
}

// The cheque as it was recorded; the step to the next number works from this, not from
// whatever the form holds once printing has ended.
interface SavedCheque {
  bank: string;
  chequeNo: string;
  // The whole form at the time, to put back when the leaf could not be printed.
  form: ChequeForm;
}

// The form still holds the recorded cheque that was not printed: same register fields.
export function isSameCheque(form: ChequeForm, saved: SavedCheque | null): boolean {
  if (!saved) return false;
  const was = saved.form;
  return (
    form.bank === was.bank &&
    form.date === was.date &&
    form.payee === was.payee &&
    form.chequeNo.trim() === saved.chequeNo &&
    printableAmount(form.amount) === printableAmount(was.amount)
  );
}

// Why nothing was printed, in the clerk's words: what the printer answered, then the dialog's end.
export function notPrintedReason(e: unknown, t: TFunction): string {
  if (!(e instanceof PrintNotDone)) return errorWords(e, t);
  const parts: string[] = [];
  if (e.silentError) parts.push(errorWords(e.silentError, t, { printer: e.printerName }));
  parts.push(errorWords(e.dialogError, t));
  return parts.join(' ');
}

export function usePrintFlow(deps: PrintFlowDeps): {
  requestPrint: (forceDialog?: boolean) => Promise<void>;
  printing: MutableRefObject<boolean>;
  // True while the form holds a recorded cheque whose leaf was not printed: its number is in
  // the register because of that very cheque, which is no duplicate.
  holdsUnprinted: (form: ChequeForm) => boolean;
} {
  const latest = useRef(deps);
  latest.current = deps;
  // Held from the confirmation until the leaf has been printed and the form reset, so that a
  // second Print (button, Ctrl+Enter, a late Enter) cannot record a second cheque meanwhile.
  const printing = useRef(false);
  // The recorded cheque whose print failed or was cancelled; printing it again sends the same
  // leaf without a second record.
  const unprinted = useRef<SavedCheque | null>(null);

  // Prints the leaf; answers why nothing was printed, or null once it was.
  const printChequeLeaf = useCallback(async (forceDialog: boolean, saved: SavedCheque): Promise<unknown> => {
    const d = latest.current;
    removePrintStyle();
    const profile = d.profile;
    const geometry = pageGeometry(profile);
    putPrintStyle(chequePrintCss(geometry.css, pageTransform(profile), geometry.heightMm));
    let failure: unknown = null;
    try {
      await printWithProfile(profile, { forceDialog });
    } catch (e) {
      failure = e;
    }
    await delay(PRINT_SETTLE_MS);
    removePrintStyle();
    if (failure !== null) {
      // Recorded but not on paper: the form goes back to this cheque.
      const message = `Cheque ${saved.chequeNo || 'N/A'} for ${saved.bank} was recorded but not printed: ${errorText(failure)}`;
      console.error(message);
      void invoke('log_system_error', { message }).catch(() => undefined);
      unprinted.current = saved;
      latest.current.setForm(saved.form);
      return failure;
    }
    if (unprinted.current === saved) unprinted.current = null;
    const next = nextChequeNumber(saved.chequeNo);
    if (next !== null) await latest.current.storeNextChequeNo(saved.bank, next);
    latest.current.setForm(chequeFormDefaults(saved.bank, next ?? ''));
    setTimeout(() => {
      if (!latest.current.focusBankField() && document.activeElement instanceof HTMLElement) document.activeElement.blur();
    }, FOCUS_AFTER_RESET_MS);
    return null;
  }, []);

  // The print lock is held until the print has ended (at least PRINT_LOCK_MIN_MS); the message
  // about a leaf that was not printed comes after it, so its Print Again answers at once.
  const runPrint = useCallback(
    async (forceDialog: boolean, saved: SavedCheque) => {
      const minimum = delay(PRINT_LOCK_MIN_MS);
      const failure = await printChequeLeaf(forceDialog, saved).catch((e: unknown) => {
        console.error('Print error:', e);
        return null;
      });
      await minimum;
      printing.current = false;
      if (failure === null) return;
      const { t, showPopup } = latest.current;
      showPopup({
        type: 'confirm',
        title: t('notPrintedTitle'),
        message: t('notPrintedMsg', { reason: notPrintedReason(failure, t) }),
        confirmText: t('btnPrintAgain'),
        cancelText: t('btnClose'),
        onConfirm: () => void reprintCheque.current(forceDialog),
        onCancel: () => latest.current.closePopup(),
      });
    },
    [printChequeLeaf],
  );

  // The leaf of the recorded cheque once more, with no second save_cheque.
  const reprintCheque = useRef<(forceDialog: boolean) => Promise<void>>(async () => undefined);
  reprintCheque.current = async (forceDialog: boolean) => {
    const saved = unprinted.current;
    if (printing.current || !saved) return;
    printing.current = true;
    latest.current.closePopup();
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    await runPrint(forceDialog, saved);
  };

  const savePrintedCheque = useCallback(
    async (forceDialog: boolean) => {
      if (printing.current) return;
      printing.current = true;
      const d = latest.current;
      d.closePopup();
      if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
      const form = d.form;
      const number = form.chequeNo.trim();
      const saved: SavedCheque = { bank: form.bank, chequeNo: number, form };
      try {
        await invoke('save_cheque', {
          issueDate: form.date,
          payee: form.payee,
          bank: form.bank,
          chequeNo: number || 'N/A',
          // requestPrint let only an amount through that comes to at least one cent.
          amount: printableAmount(form.amount) ?? 0,
        });
      } catch (e) {
        console.error('SQLite Save Error:', e);
        latest.current.showPopup({ type: 'error', title: d.t('saveErrorTitle'), message: errorWords(e, d.t) });
        await delay(PRINT_LOCK_MIN_MS);
        printing.current = false;
        return;
      }
      unprinted.current = null;
      latest.current.onChequeSaved();
      await runPrint(forceDialog, saved);
    },
    [runPrint],
  );

  const requestPrint = useCallback(
    async (forceDialog = false) => {
      if (printing.current) return;
      const d = latest.current;
      const { form, t } = d;
      if (!form.bank.trim() || !form.payee.trim() || printableAmount(form.amount) === null) {
        d.showPopup({ type: 'error', title: t('requiredFieldsTitle'), message: t('requiredFieldsMsg') });
        return;
      }
      if (!form.withoutDate && (!form.date || form.date < localDateString())) {
        d.showPopup({ type: 'error', title: t('invalidDateTitle'), message: t('invalidDateMsg') });
        return;
      }
      // What the preview draws is what prints: nothing that runs off the leaf is recorded.
      const words = amountToWords(form.amount);
      if (!amountFits(form.amount, words, d.layout)) {
        d.showPopup({ type: 'error', title: t('amountTooLargeTitle'), message: t('amountTooLargeMsg') });
        return;
      }
      const payeeFit = fitPayee(fitFormOf(previewForm(form), words), d.layout);
      if (!payeeFit.fits) {
        const item = payeeFit.runsInto;
        d.showPopup(
          item
            ? { type: 'error', title: t('payeeRunsIntoTitle'), message: t('payeeRunsIntoMsg', { item: t(leafItemKeys[item]) }) }
            : { type: 'error', title: t('payeeTooLongTitle'), message: t('payeeTooLongMsg') },
        );
        return;
      }
      let again = isSameCheque(form, unprinted.current);
      const number = form.chequeNo.trim();
      if (isRecordableChequeNo(number)) {
        let hit: unknown = null;
        try {
          hit = await invoke('find_cheque_no', { bank: form.bank, chequeNo: number });
        } catch (e) {
          console.error('Duplicate check error:', e);
        }
        // The unprinted cheque finds itself; once cancelled or deleted it is no longer there to print.
        if (again && !isHit(hit)) again = false;
        if (!again && isHit(hit)) {
          const row = hit as Partial<ChequeRow>;
          d.showPopup({
            type: 'error',
            title: t('duplicateChequeTitle'),
            message: t('duplicateChequeMsg', {
              chequeNo: form.chequeNo,
              bank: row.bank ?? form.bank,
              payee: row.payee ?? '',
              date: row.date ?? '',
              amount: formatMoney(row.amount ?? 0),
            }),
          });
          return;
        }
      }
      const now = latest.current;
      if (printing.current) return;
      if (now.printerLoaded && (now.printerSetup?.profiles.length ?? 0) === 0) {
        now.openPrinterWizard();
        return;
      }
      now.showPopup({
        type: 'confirm',
        title: t('printConfirmTitle'),
        message: t('printConfirmMsg'),
        confirmText: t('btnConfirmPrint'),
        cancelText: t('btnCancel'),
        onConfirm: () => void (again ? reprintCheque.current(forceDialog) : savePrintedCheque(forceDialog)),
        onCancel: () => latest.current.closePopup(),
      });
    },
    [savePrintedCheque],
  );

  const holdsUnprinted = useCallback((form: ChequeForm) => isSameCheque(form, unprinted.current), []);
  return { requestPrint, printing, holdsUnprinted };
}
