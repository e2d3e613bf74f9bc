// Print: check the form, warn of a number already printed, confirm, record the cheque, print
// the leaf, then step to the next number and a fresh form.
import { useCallback, useRef } from 'react';
import type { MutableRefObject } from 'react';
import type { TFunction } from '../i18n';
import { pageGeometry, pageTransform, printWithProfile, type PrinterProfile, type PrinterSetup } from '../printer';
import type { PopupRequest } from '../shell/CustomPopup';
import { invoke } from '../shell/invoke';
import {
  chequeFormDefaults,
  errorText,
  formatMoney,
  isRecordableChequeNo,
  localDateString,
  nextChequeNumber,
  printableAmount,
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
}

export function usePrintFlow(deps: PrintFlowDeps): {
  requestPrint: (forceDialog?: boolean) => Promise<void>;
  printing: MutableRefObject<boolean>;
} {
  const latest = useRef(deps);
  latest.current = deps;
  // Held from the confirmation until the leaf has been printed and the form reset, so that a
  // second Print (button, Ctrl+Enter, a late Enter) cannot record a second cheque meanwhile.
  const printing = useRef(false);

  const printChequeLeaf = useCallback(async (forceDialog: boolean, saved: SavedCheque) => {
    const d = latest.current;
    removePrintStyle();
    const profile = d.profile;
    const geometry = pageGeometry(profile);
    putPrintStyle(chequePrintCss(geometry.css, pageTransform(profile), geometry.heightMm));
    try {
      await printWithProfile(profile, { forceDialog });
    } catch (e) {
      console.error('Print error:', e);
    }
    await delay(PRINT_SETTLE_MS);
    removePrintStyle();
    const next = nextChequeNumber(saved.chequeNo);
    if (next !== null) await latest.current.storeNextChequeNo(saved.bank, next);
    latest.current.setForm(chequeFormDefaults(saved.bank, next ?? ''));
    setTimeout(() => {
      if (!latest.current.focusBankField() && document.activeElement instanceof HTMLElement) document.activeElement.blur();
    }, FOCUS_AFTER_RESET_MS);
  }, []);

  const savePrintedCheque = useCallback(
    async (forceDialog: boolean) => {
      if (printing.current) return;
      printing.current = true;
      const d = latest.current;
      d.closePopup();
      if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
      const form = d.form;
      const number = form.chequeNo.trim();
      const saved: SavedCheque = { bank: form.bank, chequeNo: number };
      let released: Promise<void>;
      try {
        await invoke('save_cheque', {
          issueDate: form.date,
          payee: form.payee,
          bank: form.bank,
          chequeNo: number || 'N/A',
          amount: Number(form.amount),
        });
        const minimum = delay(PRINT_LOCK_MIN_MS);
        latest.current.onChequeSaved();
        const printed = printChequeLeaf(forceDialog, saved).catch((e) => console.error('Print error:', e));
        released = Promise.all([minimum, printed]).then(() => undefined);
      } catch (e) {
        console.error('SQLite Save Error:', e);
        latest.current.showPopup({ type: 'error', title: d.t('saveErrorTitle'), message: errorText(e) });
        released = delay(PRINT_LOCK_MIN_MS);
      }
      void released.then(() => {
        printing.current = false;
      });
    },
    [printChequeLeaf],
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
      const number = form.chequeNo.trim();
      if (isRecordableChequeNo(number)) {
        let hit: unknown = null;
        try {
          hit = await invoke('find_cheque_no', { bank: form.bank, chequeNo: number });
        } catch (e) {
          console.error('Duplicate check error:', e);
        }
        if (isHit(hit)) {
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
        onConfirm: () => void savePrintedCheque(forceDialog),
        onCancel: () => latest.current.closePopup(),
      });
    },
    [savePrintedCheque],
  );

  return { requestPrint, printing };
}
