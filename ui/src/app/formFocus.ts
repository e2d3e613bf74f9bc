// Moving the focus between the form's fields (the shortcuts, the keyboard chain, the reset).
export const FIELD_IDS = {
  bank: 'field-bank',
  date: 'field-date',
  amount: 'field-amount',
  payee: 'field-payee',
  chequeNo: 'field-cheque-no',
  directOrders: 'direct-orders',
  printButton: 'print-cheque-btn',
} as const;

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T | null;

export function focusBankTrigger(open = false): boolean {
  const trigger = byId(FIELD_IDS.bank)?.querySelector<HTMLElement>('.custom-select-trigger');
  if (!trigger) return false;
  trigger.focus();
  if (open && !trigger.classList.contains('active')) trigger.click();
  return true;
}

export function openDatePicker(): void {
  const input = byId(FIELD_IDS.date)?.querySelector<HTMLElement>('.custom-datepicker-input');
  if (!input) return;
  input.focus();
  if (!input.classList.contains('active')) input.click();
}

export function focusDateInput(): void {
  const input = byId(FIELD_IDS.date)?.querySelector<HTMLElement>('.custom-datepicker-input');
  input?.click();
  input?.focus();
}

export function focusAndSelect(id: string): void {
  const input = byId<HTMLInputElement>(id);
  input?.focus();
  input?.select();
}

export function focusFirstDirectOrder(): void {
  byId(FIELD_IDS.directOrders)?.querySelector<HTMLInputElement>('input[type="checkbox"]')?.focus();
}

export function focusPrintButton(): void {
  byId(FIELD_IDS.printButton)?.focus();
}

export const later = (ms: number, action: () => void) => window.setTimeout(action, ms);
