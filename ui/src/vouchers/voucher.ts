// The payment voucher's record, its number and its balance against the cheque.
import type { ChequeRow } from '../app/chequeForm';
import { correctVoucherLine } from './typing';

export interface VoucherLine {
  desc: string;
  amt: string;
}

export interface VoucherData {
  vchNo: string;
  date: string;
  time: string;
  chequeDate: string;
  payee: string;
  chequeNo: string;
  bank: string;
  amount: number;
  lines: VoucherLine[];
  totalAmt: number;
}

export type VoucherMap = Record<string, VoucherData>;

export const emptyLine = (): VoucherLine => ({ desc: '', amt: '' });

// A stored value shown as text: a restored backup may hold numbers, objects or nothing where text belongs.
function asText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') return String(value);
  if (value === null || value === undefined) return '';
  try {
    return JSON.stringify(value) ?? '';
  } catch {
    return '';
  }
}

const asAmount = (value: unknown): number => {
  const n = typeof value === 'number' ? value : typeof value === 'string' ? parseFloat(value) : NaN;
  return Number.isFinite(n) ? n : 0;
};

/** A stored voucher as the dialogs and documents read it: every text member text, every amount a number. */
export function storedVoucher(value: unknown): VoucherData {
  const v = value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  const lines = Array.isArray(v.lines)
    ? v.lines.map((l): VoucherLine => {
        const line = l !== null && typeof l === 'object' && !Array.isArray(l) ? (l as Record<string, unknown>) : {};
        return { desc: asText(line.desc), amt: asText(line.amt) };
      })
    : [];
  const amount = asAmount(v.amount);
  return {
    vchNo: asText(v.vchNo),
    date: asText(v.date),
    time: asText(v.time),
    chequeDate: asText(v.chequeDate),
    payee: asText(v.payee),
    chequeNo: asText(v.chequeNo),
    bank: asText(v.bank),
    amount,
    lines,
    totalAmt: v.totalAmt === undefined || v.totalAmt === null ? amount : asAmount(v.totalAmt),
  };
}

// A line's amount as a decimal number; 0 for an empty or unreadable amount.
export function lineAmount(amt: string): number {
  const n = parseFloat(amt);
  return Number.isFinite(n) ? n : 0;
}

export const voucherTotal = (lines: readonly VoucherLine[]) => lines.reduce((sum, l) => sum + lineAmount(l.amt), 0);

export const isBalanced = (total: number, chequeAmount: number) => Math.abs(total - chequeAmount) < 0.01;

// en-US, thousands separators, two decimals and a third only when the amount has one.
// One formatter for every amount of a document: making one per call was a long report's
// largest cost. It writes what formatMoney(n, 2, 3) writes.
let money: Intl.NumberFormat | null = null;

export function pdfMoney(amount: unknown): string {
  const n = typeof amount === 'number' ? amount : Number(amount);
  money ??= new Intl.NumberFormat('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 3 });
  return money.format(Number.isFinite(n) ? n : 0);
}

const DROPPED_WORDS = /\b(pvt|ltd|private|limited|inc|llc|co|corp|company|and)\b/gi;

export function voucherPrefix(companyName: unknown): string {
  if (typeof companyName !== 'string' || !companyName.trim()) return 'VCH';
  const words = companyName
    .replace(/&/g, ' ')
    .replace(DROPPED_WORDS, ' ')
    .replace(/[^A-Za-z0-9\s]/g, '')
    .split(/\s+/)
    .filter(Boolean);
  let prefix = '';
  if (words.length >= 3) prefix = words.slice(0, 3).map((w) => w[0]).join('');
  else if (words.length === 2) prefix = words[0].slice(0, 2) + words[1][0];
  else if (words.length === 1) prefix = words[0].slice(0, 3);
  prefix = prefix.toUpperCase();
  return prefix.length < 3 ? 'VCH' : prefix;
}

// The prefix and the last six digits of the clock in milliseconds. A number already taken by
// another stored voucher moves on by a millisecond, so two vouchers never share one.
export function makeVoucherNumber(
  companyName: unknown,
  existing: string | undefined,
  taken: ReadonlySet<string> = new Set(),
  nowMs: number = Date.now(),
): string {
  if (existing) return existing;
  const prefix = voucherPrefix(companyName);
  for (let ms = nowMs; ; ms++) {
    const digits = String(ms).slice(-6).padStart(6, '0');
    const number = `${prefix}-${digits}`;
    if (!taken.has(number)) return number;
  }
}

export const takenVoucherNumbers = (vouchers: VoucherMap) =>
  new Set(Object.values(vouchers).map((v) => (v && typeof v.vchNo === 'string' ? v.vchNo : '')).filter(Boolean));

export function buildVoucherData(cheque: ChequeRow, vchNo: string, lines: readonly VoucherLine[], now: Date = new Date()): VoucherData {
  const corrected = lines.map((l) => ({ desc: correctVoucherLine(l.desc), amt: l.amt }));
  return {
    vchNo,
    date: now.toLocaleDateString(),
    time: now.toLocaleTimeString(),
    chequeDate: cheque.date,
    payee: cheque.payee,
    chequeNo: cheque.chequeNo,
    bank: cheque.bank,
    amount: Number(cheque.amount),
    lines: corrected,
    totalAmt: voucherTotal(corrected),
  };
}
