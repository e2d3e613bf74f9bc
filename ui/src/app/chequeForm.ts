// The cheque form's state and the small rules its inputs and the print flow apply.
import { amountToCents } from '../cheque/amount';
import { parseBoundedJson } from '../shell/jsonDepth';

export interface ChequeForm {
  bank: string;
  date: string;
  amount: string;
  payee: string;
  chequeNo: string;
  printed20: boolean;
  cross: boolean;
  accountPayee: boolean;
  notNegotiable: boolean;
  cutBearer: boolean;
  validDaysEnabled: boolean;
  validDays: string;
  withoutDate: boolean;
}

// One issued cheque as the register answers it.
export interface ChequeRow {
  id: number;
  date: string;
  payee: string;
  bank: string;
  chequeNo: string;
  amount: number;
  isCancelled: boolean;
  createdAt: string;
}

// bank name -> next cheque number text (setting "bank_cheque_numbers").
export type BankChequeNumbers = Record<string, string>;

const pad2 = (n: number) => String(n).padStart(2, '0');

// The local calendar date as YYYY-MM-DD.
export function localDateString(date: Date = new Date()): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

// The date `days` calendar days after a YYYY-MM-DD date (local, so month ends and DST are harmless).
export function addDaysToDate(ymd: string, days: number): string {
  const [y, m, d] = ymd.split('-').map(Number);
  return localDateString(new Date(y, m - 1, d + days));
}

// Whole calendar days from one YYYY-MM-DD date to another; null when either is not a date.
// Counted on the dates themselves, so a daylight-saving change between them cannot shift it.
export function calendarDaysBetween(from: string, to: string): number | null {
  const day = (text: string) => {
    const m = /^(\d{4})-(\d{1,2})-(\d{1,2})/.exec(text.trim());
    return m ? Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : null;
  };
  const a = day(from);
  const b = day(to);
  return a === null || b === null ? null : Math.round((b - a) / 86_400_000);
}

export function chequeFormDefaults(bank = 'Default', chequeNo = ''): ChequeForm {
  return {
    bank,
    date: localDateString(),
    amount: '',
    payee: '',
    chequeNo,
    printed20: true,
    cross: false,
    accountPayee: false,
    notNegotiable: false,
    cutBearer: false,
    validDaysEnabled: false,
    validDays: '30',
    withoutDate: false,
  };
}

export const PAYEE_MAX_LENGTH = 100;

export const sanitizeAmountInput = (text: string) => text.replace(/[^0-9.]/g, '');
export const sanitizeChequeNoInput = (text: string) => text.replace(/[^A-Za-z0-9-]/g, '');

// Upper-cases an ASCII letter at the start or after anything but a letter, digit or "_";
// other scripts stay as typed.
export function formatPayeeInput(text: string): string {
  return text.replace(/[<>]/g, '').replace(/(^|[^A-Za-z0-9_])([a-z])/g, (_, before: string, letter: string) => before + letter.toUpperCase());
}

// The amount the print flow accepts, rounded once to whole cents (halves up, read from the
// typed decimals): the words, the figures and the register all get this one value. Null for
// anything that is not a number or comes to 0.00.
export function printableAmount(amount: string): number | null {
  const cents = amountToCents(amount);
  return cents !== null && cents > 0n ? Number(cents) / 100 : null;
}

// A number worth asking the register about: not empty and not "N/A".
export function isRecordableChequeNo(chequeNo: string): boolean {
  const trimmed = chequeNo.trim();
  return trimmed !== '' && trimmed.toUpperCase() !== 'N/A';
}

// The number after a purely decimal one, zero-padded to its length (a longer result is kept
// whole); null for anything else. Works on the digits, so long numbers lose nothing.
export function nextChequeNumber(chequeNo: string): string | null {
  if (!/^\d+$/.test(chequeNo)) return null;
  const next = (BigInt(chequeNo) + 1n).toString();
  return next.padStart(chequeNo.length, '0');
}

// "," thousands separators and at least `minDecimals` decimals (no more than the value carries).
export function formatMoney(amount: unknown, minDecimals = 2, maxDecimals = 6): string {
  const value = typeof amount === 'number' ? amount : Number(amount);
  if (!Number.isFinite(value)) return String(amount ?? '');
  return value.toLocaleString('en-US', { minimumFractionDigits: minDecimals, maximumFractionDigits: Math.max(minDecimals, maxDecimals) });
}

// Saved payees first, then the history's, trimmed, without repeats (ignoring case); narrowed
// to names containing the typed text.
export function payeeSuggestions(saved: readonly string[], history: readonly string[], typed: string): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  for (const raw of [...saved, ...history]) {
    const name = typeof raw === 'string' ? raw.trim() : '';
    if (!name) continue;
    const key = name.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(name);
  }
  const needle = typed.trim().toLowerCase();
  return needle ? out.filter((n) => n.toLowerCase().includes(needle)) : out;
}

// Names from `get_saved_payees`: plain strings or objects with `name`.
export function payeeNames(answer: unknown): string[] {
  if (!Array.isArray(answer)) return [];
  return answer
    .map((p) => (typeof p === 'string' ? p : p && typeof p === 'object' && typeof (p as { name?: unknown }).name === 'string' ? (p as { name: string }).name : ''))
    .map((n) => n.trim())
    .filter(Boolean);
}

// History dates in short form: "—" for none, the part before "T", YY-MM-DD for a full date.
export function shortHistoryDate(text: string | null | undefined): string {
  const value = text ?? '';
  if (!value) return '—';
  if (value.includes('T')) return value.split('T')[0];
  if (value.length === 10) return value.slice(2);
  return value;
}

export function issueDateOf(row: Pick<ChequeRow, 'createdAt' | 'date'>): string {
  return row.createdAt ? row.createdAt.split('T')[0] : row.date;
}

// A JSON object setting, or {} when it is not one; throws on bad text or a value nested too deep.
export function parseJsonObject(text: unknown): Record<string, unknown> {
  if (typeof text !== 'string' || !text.trim()) return {};
  const value = parseBoundedJson(text);
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

export function chequeNumbersFrom(value: Record<string, unknown>): BankChequeNumbers {
  const out: BankChequeNumbers = {};
  for (const [bank, no] of Object.entries(value)) if (typeof no === 'string' || typeof no === 'number') out[bank] = String(no);
  return out;
}

// The form as the preview draws it.
export function previewForm(form: ChequeForm) {
  return {
    ...form,
    date: form.withoutDate ? '' : form.date,
    validDays: form.validDaysEnabled ? form.validDays : '',
  };
}

export { errorTextOf as errorText } from '../shell/errorWords';
