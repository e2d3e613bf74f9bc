// The reports dialog's data rules: which rows a filter keeps, their totals, the payee list and
// its cards, the delete window and the texts of a failed deletion. No commands are called here
// except by loadPayeeNames.
import type { ReactNode } from 'react';
import { formatMoney, issueDateOf, shortHistoryDate, type ChequeRow } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import { invoke } from '../shell/invoke';
import { errorTextOf, isPinError, pinErrorMessage } from '../pin/pinErrors';

export { issueDateOf };
export const shortDate = shortHistoryDate;

// The stored voucher of a cheque; only its number matters here.
export type VoucherLike = { vchNo?: unknown } & Record<string, unknown>;
export type Vouchers = Record<string, VoucherLike>;

export interface PayeeBankStat {
  payeeKey: string;
  bank: string;
  isCancelled: boolean;
  count: number;
  amount: number;
}

export interface PayeeCard {
  name: string;
  totalIssued: number;
  activeCount: number;
  cancelledCount: number;
  totalAmount: number;
  bankBreakdown: Record<string, { count: number; amount: number }>;
}

// What other features add to the dialog: actions of an active row (between Cancel and Delete),
// buttons in each tab's footer, and a layer of their own that takes Escape first (answer true
// when it closed something).
export interface ReportsSlots {
  rowActions?: (row: ChequeRow, voucher: VoucherLike | undefined) => ReactNode;
  chequeFooter?: (rows: readonly ChequeRow[], range: { from: string; to: string }) => ReactNode;
  payeeFooter?: (cards: readonly PayeeCard[]) => ReactNode;
  escapeLayer?: () => boolean;
}

export const DELETE_WINDOW_SECONDS = 300;
export const CASH_PAYEE = 'Cash';

// Amounts as the dialog writes them: at least two decimals, a third only when there is one.
export const formatAmount = (amount: unknown) => formatMoney(amount, 2, 3);
// The bank pills: whole amounts without decimals, at most three.
export const formatPillAmount = (amount: unknown) => formatMoney(amount, 0, 3);

const amountOf = (value: unknown) => {
  const n = typeof value === 'number' ? value : Number.parseFloat(String(value));
  return Number.isFinite(n) ? n : 0;
};

// A cheque may still be deleted from its creation up to five minutes later, in whole seconds as
// the back end counts; a creation time in the future (the clock was changed) or one that cannot
// be read never. Older rows may separate date and time with a blank.
export function withinDeleteWindow(row: Pick<ChequeRow, 'createdAt'>, now: number = Date.now()): boolean {
  const text = (row.createdAt ?? '').trim().replace(/^(\d{4}-\d{2}-\d{2}) (?=\d)/, '$1T');
  if (!text) return false;
  const created = Date.parse(text);
  if (!Number.isFinite(created)) return false;
  const elapsed = now - created;
  return elapsed >= 0 && Math.floor(elapsed / 1000) <= DELETE_WINDOW_SECONDS;
}

const voucherNo = (vouchers: Vouchers, id: number) => {
  const no = vouchers[String(id)]?.vchNo;
  return typeof no === 'string' || typeof no === 'number' ? String(no) : '';
};

// Rows whose issue date lies within from..to (an empty bound is open) and that match the search.
export function filterRows(rows: readonly ChequeRow[], from: string, to: string, search: string, vouchers: Vouchers): ChequeRow[] {
  const needle = search.trim().toLowerCase();
  return rows.filter((row) => {
    const issued = issueDateOf(row);
    if (from && issued < from) return false;
    if (to && issued > to) return false;
    if (!needle) return true;
    const texts = [row.bank, row.chequeNo, row.payee, voucherNo(vouchers, row.id), issued, row.date, shortDate(issued), shortDate(row.date)];
    return texts.some((text) => String(text ?? '').toLowerCase().includes(needle));
  });
}

export interface RowTotals {
  count: number;
  cancelledCount: number;
  activeAmount: number;
  cancelledAmount: number;
}

export function rowTotals(rows: readonly ChequeRow[]): RowTotals {
  const totals: RowTotals = { count: rows.length, cancelledCount: 0, activeAmount: 0, cancelledAmount: 0 };
  for (const row of rows) {
    if (row.isCancelled) {
      totals.cancelledCount += 1;
      totals.cancelledAmount += amountOf(row.amount);
    } else totals.activeAmount += amountOf(row.amount);
  }
  return totals;
}

// The register's own folding of a payee: blanks trimmed (not other white space) and only A-Z
// lower-cased, so every name finds the group the statistics put it in.
export function payeeKeyOf(name: string): string {
  return name.replace(/^ +| +$/g, '').replace(/[A-Z]/g, (c) => c.toLowerCase());
}

const cleanNames = (names: readonly unknown[]) => names.map((n) => (typeof n === 'string' ? n.trim() : '')).filter(Boolean);

// "Cash", the saved names, then the names used on cheques: one entry per payee (names that differ
// only in letter case are one payee; the saved spelling wins), and a removed payee only when it
// was saved again.
export function payeeNameList(saved: readonly unknown[], deleted: readonly unknown[], used: readonly unknown[]): string[] {
  const savedNames = cleanNames(saved);
  const savedKeys = new Set(savedNames.map(payeeKeyOf));
  const deletedKeys = new Set(cleanNames(deleted).map(payeeKeyOf));
  const byKey = new Map<string, string>();
  const add = (name: string, isSaved: boolean) => {
    const key = payeeKeyOf(name);
    if (!key || (deletedKeys.has(key) && !savedKeys.has(key))) return;
    if (!byKey.has(key) || (isSaved && byKey.get(key) === CASH_PAYEE && name !== CASH_PAYEE)) byKey.set(key, name);
  };
  add(CASH_PAYEE, false);
  for (const name of savedNames) add(name, true);
  for (const name of used) if (typeof name === 'string') add(name, false);
  return [...byKey.values()];
}

// Saved, deleted and used names, each [] when its command fails.
export async function loadPayeeNames(): Promise<string[]> {
  const list = (p: Promise<unknown>) => p.then((a) => (Array.isArray(a) ? (a as unknown[]) : []), () => []);
  const [saved, deleted, used] = await Promise.all([
    list(invoke('get_saved_payees', {})),
    list(invoke('get_deleted_payees', {})),
    list(invoke('get_history_payees', {})),
  ]);
  return payeeNameList(saved, deleted, used);
}

export function readStats(answer: unknown): PayeeBankStat[] {
  if (!Array.isArray(answer)) return [];
  return answer
    .filter((s): s is Record<string, unknown> => !!s && typeof s === 'object')
    .map((s) => ({
      payeeKey: String(s.payeeKey ?? ''),
      bank: String(s.bank ?? ''),
      isCancelled: s.isCancelled === true,
      count: amountOf(s.count),
      amount: amountOf(s.amount),
    }));
}

export function payeeCards(names: readonly string[], stats: readonly PayeeBankStat[]): PayeeCard[] {
  const groups = new Map<string, PayeeBankStat[]>();
  for (const stat of stats) {
    const list = groups.get(stat.payeeKey);
    if (list) list.push(stat);
    else groups.set(stat.payeeKey, [stat]);
  }
  return names.map((name) => {
    const card: PayeeCard = { name, totalIssued: 0, activeCount: 0, cancelledCount: 0, totalAmount: 0, bankBreakdown: {} };
    for (const stat of groups.get(payeeKeyOf(name)) ?? []) {
      card.totalIssued += stat.count;
      if (stat.isCancelled) {
        card.cancelledCount += stat.count;
        continue;
      }
      card.activeCount += stat.count;
      card.totalAmount += stat.amount;
      const bank = stat.bank || 'Default';
      const entry = (card.bankBreakdown[bank] ??= { count: 0, amount: 0 });
      entry.count += stat.count;
      entry.amount += stat.amount;
    }
    return card;
  });
}

export function filterCards(cards: readonly PayeeCard[], search: string): PayeeCard[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...cards];
  return cards.filter((c) => c.name.toLowerCase().includes(needle) || Object.keys(c.bankBreakdown).some((b) => b.toLowerCase().includes(needle)));
}

export function cardTotals(cards: readonly PayeeCard[]) {
  return {
    payees: cards.length,
    cheques: cards.reduce((n, c) => n + c.activeCount, 0),
    amount: cards.reduce((n, c) => n + c.totalAmount, 0),
  };
}

export function deleteErrorMessage(error: unknown, t: TFunction): string {
  if (isPinError(error)) {
    const pin = pinErrorMessage(error, t);
    if (pin) return pin;
  }
  const text = errorTextOf(error);
  if (text.includes('ERR_DELETE_WINDOW_EXPIRED')) return t('deleteExpiredError');
  if (text.includes('ERR_CHEQUE_NOT_FOUND')) return t('chequeNotFoundError');
  return t('deleteChequeDbError');
}
