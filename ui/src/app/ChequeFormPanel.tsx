// The cheque form: company card, the fields in keyboard order, the direct orders and the buttons.
import { useRef } from 'react';
import type { KeyboardEvent, ReactNode } from 'react';
import { amountToWords } from '../cheque/amount';
import type { TFunction } from '../i18n';
import { profileSummary, printerShortName, type PrinterProfile } from '../printer';
import CustomDatePicker from '../shell/CustomDatePicker';
import CustomSelect from '../shell/CustomSelect';
import { useAutoFit } from '../shell/useAutoFit';
import { localDateString, printableAmount, sanitizeAmountInput, sanitizeChequeNoInput, type ChequeForm } from './chequeForm';
import { FIELD_IDS, focusAndSelect, focusFirstDirectOrder, focusPrintButton, later } from './formFocus';
import { BellIcon, HouseIcon } from './icons';
import PayeeField from './PayeeField';
import PrintButton from './PrintButton';
import type { CompanyCard } from './useChequeSettings';

export const FOCUS_STEP_MS = 50;

export interface ChequeFormPanelProps {
  t: TFunction;
  language: string;
  form: ChequeForm;
  update: (change: Partial<ChequeForm>) => void;
  company: CompanyCard;
  bankChoices: readonly string[];
  onBankChosen: (bank: string) => void;
  onPastDate: () => void;
  payeeSuggestions: readonly string[];
  payeeListOpen: boolean;
  setPayeeListOpen: (open: boolean) => void;
  onAddPayee: () => void;
  duplicate: boolean;
  onChequeNoLeft: () => void;
  profile: PrinterProfile | null;
  onPrinterBox: () => void;
  remindersOn: boolean;
  onReminders: (on: boolean, quiet?: boolean) => void;
  onClear: () => void;
  onPrint: (forceDialog: boolean) => void;
  onPrinterSetupMenu: () => void;
}

// The words under the amount: lower-case words for an amount that comes to more than 0.00, else "—".
export function wordsForAmount(amount: string): string {
  return printableAmount(amount) === null ? '—' : amountToWords(amount).toLowerCase();
}

function FormField({ label, children, htmlFor }: { label: string; children: ReactNode; htmlFor?: string }) {
  return (
    <div className="field">
      <label htmlFor={htmlFor}>{label}</label>
      {children}
    </div>
  );
}

const stopEnter = (e: KeyboardEvent) => {
  if (e.key === 'Enter' && !e.ctrlKey) e.stopPropagation();
};

const orderKeys = ['printed20', 'cross', 'accountPayee', 'notNegotiable', 'cutBearer', 'validDaysEnabled'] as const;
type OrderKey = (typeof orderKeys)[number];

export default function ChequeFormPanel(p: ChequeFormPanelProps) {
  const { t, form, update } = p;
  const panelRef = useRef<HTMLDivElement>(null);
  const buttonsRef = useRef<HTMLDivElement>(null);
  const orderRefs = useRef<(HTMLInputElement | null)[]>([]);
  useAutoFit(panelRef, ['fit-y1', 'fit-y2', 'fit-y3'], 'y', [p.language]);
  useAutoFit(buttonsRef, ['fit-x1', 'fit-x2', 'fit-x3', 'fit-x4', 'fit-x5'], 'x', [p.language]);

  const setOrder = (key: OrderKey, on: boolean) => {
    if (key === 'validDaysEnabled' && on && !form.validDays.trim()) update({ validDaysEnabled: true, validDays: '30' });
    else update({ [key]: on } as Partial<ChequeForm>);
  };
  const onOrderKey = (i: number) => (e: KeyboardEvent<HTMLInputElement>) => {
    const key = orderKeys[i];
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault();
      const next = (i + (e.key === 'ArrowRight' ? 1 : orderKeys.length - 1)) % orderKeys.length;
      orderRefs.current[next]?.focus();
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      setOrder(key, !form[key]);
    } else if (e.key === 'Enter' && !e.ctrlKey) {
      e.preventDefault();
      e.stopPropagation();
      focusPrintButton();
    }
  };
  const orderBox = (i: number, label: string, className = '') => {
    const key = orderKeys[i];
    return (
      <label key={key} className={`ui-btn ui-chip ui-chip--neutral direct-order ${className}`.trim()}>
        <input
          ref={(el) => {
            orderRefs.current[i] = el;
          }}
          type="checkbox"
          checked={form[key]}
          onChange={(e) => setOrder(key, e.target.checked)}
          onKeyDown={onOrderKey(i)}
        />
        {label}
      </label>
    );
  };
  const toggleKeys = (current: boolean, set: (on: boolean) => void) => (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'ArrowUp' || e.key === 'ArrowDown' || (e.key === 'Enter' && !e.ctrlKey)) {
      e.preventDefault();
      e.stopPropagation();
      set(!current);
    }
  };

  const summary = profileSummary(p.profile, t);
  const printerName = p.profile ? printerShortName(p.profile) || 'Windows default' : t('noPrinterSetUp');

  return (
    <div className="form-panel" ref={panelRef}>
      <div className="company-card">
        <div className="company-logo">{p.company.logo ? <img src={p.company.logo} alt="" /> : <HouseIcon size={28} />}</div>
        <div className="company-text">
          <div className="company-welcome" title={t('welcomeToChequeSystem')}>
            {t('welcomeToChequeSystem')}
          </div>
          <div className="company-name">{p.company.name || 'Orvantix'}</div>
        </div>
        <span className="ready-badge">{t('readyToPrint')}</span>
      </div>
      <h2 className="section-title">{t('createCheque')}</h2>

      {/* One column, or one row when the panel is short of height. */}
      <div className="bank-date">
        <div id={FIELD_IDS.bank} onKeyDown={stopEnter}>
          <FormField label={`${t('selectBank')} (Alt+B) *`}>
            <CustomSelect value={form.bank} options={p.bankChoices} onChange={p.onBankChosen} t={t} />
          </FormField>
        </div>
        <div id={FIELD_IDS.date} onKeyDown={stopEnter}>
          <FormField label={`${t('chequeDate')} (Alt+D) *`}>
            <CustomDatePicker
              value={form.date}
              minDate={localDateString()}
              clearable={false}
              t={t}
              onChange={(date) => {
                if (!date || date < localDateString()) {
                  p.onPastDate();
                  return;
                }
                update({ date });
                later(FOCUS_STEP_MS, () => focusAndSelect(FIELD_IDS.amount));
              }}
            />
          </FormField>
        </div>
      </div>
      <FormField label={`${t('amount')} (Alt+A) *`} htmlFor={FIELD_IDS.amount}>
        <div className="amount-input">
          <span className="amount-prefix">Rs.</span>
          <input
            id={FIELD_IDS.amount}
            type="text"
            inputMode="decimal"
            placeholder="Ex: 25000.00"
            value={form.amount}
            onChange={(e) => update({ amount: sanitizeAmountInput(e.target.value) })}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.ctrlKey) {
                e.preventDefault();
                e.stopPropagation();
                document.getElementById(FIELD_IDS.payee)?.focus();
              }
            }}
          />
        </div>
      </FormField>
      <FormField label={`${t('payeeName')} (Alt+P) *`} htmlFor={FIELD_IDS.payee}>
        <div className="payee-row">
          <PayeeField
            value={form.payee}
            suggestions={p.payeeSuggestions}
            open={p.payeeListOpen}
            setOpen={p.setPayeeListOpen}
            onChange={(payee) => update({ payee })}
            onDone={() => later(FOCUS_STEP_MS, () => document.getElementById(FIELD_IDS.chequeNo)?.focus())}
          />
          <button type="button" className="ui-btn ui-btn--primary payee-add-btn" onClick={p.onAddPayee}>
            Add
          </button>
        </div>
      </FormField>
      <div className="field-row">
        <FormField label={t('printerType')}>
          <div
            className="printer-box"
            role="button"
            tabIndex={0}
            title={`${summary}\n${t('printerBoxHint')}`}
            onClick={p.onPrinterBox}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.ctrlKey) {
                e.preventDefault();
                e.stopPropagation();
                p.onPrinterBox();
              }
            }}
          >
            {printerName}
          </div>
        </FormField>
        <FormField label={t('chequeNoOpt')} htmlFor={FIELD_IDS.chequeNo}>
          <input
            id={FIELD_IDS.chequeNo}
            type="text"
            placeholder="000000"
            value={form.chequeNo}
            className={p.duplicate ? 'cheque-no-duplicate' : undefined}
            style={p.duplicate ? { borderColor: '#ef4444', background: '#fef2f2' } : undefined}
            onChange={(e) => update({ chequeNo: sanitizeChequeNoInput(e.target.value) })}
            onBlur={p.onChequeNoLeft}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.ctrlKey) {
                e.preventDefault();
                e.stopPropagation();
                focusFirstDirectOrder();
              }
            }}
          />
        </FormField>
      </div>
      <FormField label={t('amountInWords')}>
        <div className="amount-words">{wordsForAmount(form.amount)}</div>
      </FormField>

      <fieldset className="direct-orders" id={FIELD_IDS.directOrders}>
        <legend>{`${t('directOrders')} (Alt+O)`}</legend>
        {orderBox(0, t('printed20'))}
        {orderBox(1, t('cross'))}
        {orderBox(2, t('accountPayee'), 'ui-chip--danger')}
        {orderBox(3, t('notNegotiable'))}
        {orderBox(4, t('cutBearer'))}
        <span className="valid-days">
          {orderBox(5, t('validDays'))}
          <input
            type="number"
            min={1}
            max={365}
            className="valid-days-input"
            disabled={!form.validDaysEnabled}
            value={form.validDays}
            onChange={(e) => update({ validDays: e.target.value })}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.ctrlKey) {
                e.preventDefault();
                e.stopPropagation();
                focusPrintButton();
              }
            }}
          />
        </span>
      </fieldset>

      <div className="form-buttons" ref={buttonsRef}>
        <label className="ui-btn ui-chip ui-chip--neutral without-date">
          <input
            type="checkbox"
            checked={form.withoutDate}
            onChange={(e) => update({ withoutDate: e.target.checked })}
            onKeyDown={toggleKeys(form.withoutDate, (on) => update({ withoutDate: on }))}
          />
          {t('withoutDate')}
        </label>
        <label className="ui-btn ui-chip ui-chip--neutral ui-chip--on-success reminder-toggle-check" title="Toggle Advance Due Cheque Reminders">
          <input
            type="checkbox"
            checked={p.remindersOn}
            onChange={(e) => p.onReminders(e.target.checked)}
            onKeyDown={toggleKeys(p.remindersOn, (on) => p.onReminders(on, true))}
          />
          <BellIcon size={14} />
          {t('remindersEnabled')}
        </label>
        <button type="button" className="ui-btn ui-btn--neutral clear-form-btn" onClick={p.onClear}>
          {t('clearForm')}
        </button>
        <PrintButton t={t} summary={summary} onPrint={p.onPrint} onPrinterSetup={p.onPrinterSetupMenu} />
      </div>
    </div>
  );
}

