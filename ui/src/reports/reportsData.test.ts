import { describe, expect, it } from 'vitest';
import type { ChequeRow } from '../app/chequeForm';
import { translatorFor } from '../i18n';
import {
  cardTotals,
  deleteErrorMessage,
  filterCards,
  filterRows,
  formatAmount,
  formatPillAmount,
  payeeCards,
  payeeKeyOf,
  payeeNameList,
  rowTotals,
  shortDate,
  withinDeleteWindow,
  type PayeeBankStat,
} from './reportsData';

const t = translatorFor('en');
const row = (over: Partial<ChequeRow>): ChequeRow => ({
  id: 1,
  date: '2026-12-24',
  payee: 'Nimal Stores',
  bank: 'BOC',
  chequeNo: '000123',
  amount: 1000,
  isCancelled: false,
  createdAt: '2026-12-19T09:00:00+05:30',
  ...over,
});

describe('withinDeleteWindow', () => {
  const now = Date.parse('2026-12-19T10:00:00Z');
  const ago = (seconds: number) => new Date(now - seconds * 1000).toISOString();
  it.each([
    ['4:59 ago', ago(299), true],
    ['exactly 5:00', ago(300), true],
    ['300.9 s (300 whole seconds, as the back end counts)', ago(300.9), true],
    ['5:10 ago', ago(310), false],
    ['just created', ago(0), true],
    ['in the future', ago(-5), false],
    ['unreadable', 'yesterday', false],
    ['empty', '', false],
  ])('%s', (_name, createdAt, shown) => {
    expect(withinDeleteWindow({ createdAt }, now)).toBe(shown);
  });

  it('reads an older blank-separated local time like the back end', () => {
    const local = new Date(2026, 11, 19, 15, 0, 0).getTime();
    expect(withinDeleteWindow({ createdAt: '2026-12-19 14:58:00' }, local)).toBe(true);
  });
});

describe('filterRows', () => {
  const rows = [
    row({ id: 1, createdAt: '2026-12-19T09:00:00+05:30', date: '2027-01-05', chequeNo: '000123', payee: 'Nimal Stores', bank: 'BOC' }),
    row({ id: 2, createdAt: '2026-12-18T09:00:00+05:30', date: '2026-12-30', chequeNo: '555', payee: 'Kamal', bank: 'HNB' }),
    row({ id: 3, createdAt: '', date: '2026-12-17', chequeNo: '777', payee: 'Sunil', bank: 'Sampath' }),
  ];
  const vouchers = { 2: { vchNo: 'PV-0042' } };
  const ids = (from: string, to: string, search: string) => filterRows(rows, from, to, search, vouchers).map((r) => r.id);

  it.each([
    ['the short issue date', '26-12-19', [1]],
    ['the short cheque date', '27-01-05', [1]],
    ['a full cheque date', '2026-12-30', [2]],
    ['the issue date of a row without creation time', '26-12-17', [3]],
    ['a voucher number', 'pv-0042', [2]],
    ['a bank in other case', '  hnb ', [2]],
    ['a cheque number', '777', [3]],
    ['a payee', 'nimal', [1]],
  ])('finds %s', (_name, search, expected) => {
    expect(ids('', '', search)).toEqual(expected);
  });

  it('keeps the issue date within From..To, each bound open when empty', () => {
    expect(ids('2026-12-18', '2026-12-18', '')).toEqual([2]);
    expect(ids('2026-12-18', '', '')).toEqual([1, 2]);
    expect(ids('', '2026-12-17', '')).toEqual([3]);
  });

  it('totals the active and the cancelled amounts apart', () => {
    const totals = rowTotals([row({ amount: 10.5 }), row({ amount: 'x' as unknown as number }), row({ amount: 4, isCancelled: true })]);
    expect(totals).toEqual({ count: 3, cancelledCount: 1, activeAmount: 10.5, cancelledAmount: 4 });
  });
});

describe('payee list and cards', () => {
  it.each([
    ['Cash first, then saved, then used', ['Acme'], [], ['Zed', 'Acme'], ['Cash', 'Acme', 'Zed']],
    ['a removed payee that still has cheques is not listed', [], ['Zed'], ['Zed', 'Ann'], ['Cash', 'Ann']],
    ['a removed payee saved again is listed', ['ZED'], ['zed'], ['Zed'], ['Cash', 'ZED']],
    ['Cash removed and not saved again', [], ['cash'], ['Cash'], []],
    ['names differing only in case are one payee, the saved spelling', ['ACME Ltd'], [], ['Acme Ltd', 'acme ltd'], ['Cash', 'ACME Ltd']],
    ['saved names are trimmed and blanks dropped', ['  Ann  ', '', '   '], [], [], ['Cash', 'Ann']],
  ])('%s', (_name, saved, deleted, used, expected) => {
    expect(payeeNameList(saved, deleted, used)).toEqual(expected);
  });

  it('folds names the way the register does: A-Z only, blanks only', () => {
    expect(payeeKeyOf(' ÜNAL Traders ')).toBe('Ünal traders');
    expect(payeeKeyOf('\tAcme')).toBe('\tacme');
  });

  const stats: PayeeBankStat[] = [
    { payeeKey: 'acme ltd', bank: 'BOC', isCancelled: false, count: 2, amount: 1500 },
    { payeeKey: 'acme ltd', bank: '', isCancelled: false, count: 1, amount: 250.5 },
    { payeeKey: 'acme ltd', bank: 'BOC', isCancelled: true, count: 1, amount: 99 },
    { payeeKey: 'Ünal traders', bank: 'HNB', isCancelled: false, count: 3, amount: 3000 },
    { payeeKey: 'void co', bank: 'HNB', isCancelled: true, count: 2, amount: 80 },
  ];

  it('adds up each payee from the groups of its folded name', () => {
    const cards = payeeCards(payeeNameList(['ACME Ltd', 'ÜNAL Traders'], [], ['acme ltd', 'Void Co']), stats);
    expect(cards.map((c) => c.name)).toEqual(['Cash', 'ACME Ltd', 'ÜNAL Traders', 'Void Co']);
    const [, acme, unal, voidCo] = cards;
    expect(acme).toMatchObject({ totalIssued: 4, activeCount: 3, cancelledCount: 1, totalAmount: 1750.5 });
    expect(acme.bankBreakdown).toEqual({ BOC: { count: 2, amount: 1500 }, Default: { count: 1, amount: 250.5 } });
    expect(unal).toMatchObject({ activeCount: 3, totalAmount: 3000 });
    // Only cancelled cheques: nothing issued, nothing paid, no banks.
    expect(voidCo).toMatchObject({ activeCount: 0, cancelledCount: 2, totalAmount: 0, bankBreakdown: {} });
    expect(cardTotals(cards)).toEqual({ payees: 4, cheques: 6, amount: 4750.5 });
  });

  it('searches names and banks of the breakdown', () => {
    const cards = payeeCards(['ACME Ltd', 'ÜNAL Traders'], stats);
    expect(filterCards(cards, ' hnb ').map((c) => c.name)).toEqual(['ÜNAL Traders']);
    expect(filterCards(cards, 'acme').map((c) => c.name)).toEqual(['ACME Ltd']);
    expect(filterCards(cards, 'default').map((c) => c.name)).toEqual(['ACME Ltd']);
  });
});

describe('texts', () => {
  it.each([
    ['ERR_PIN_INVALID', 'Invalid Master PIN! Please check and try again.'],
    ['ERR_PIN_LOCKED:120', 'Too many wrong attempts. Master PIN is locked. Try again in 2 min.'],
    ['ERR_DELETE_WINDOW_EXPIRED', 'The 5-minute delete window has passed. This cheque can no longer be deleted (cancel it instead).'],
    ['ERR_CHEQUE_NOT_FOUND', 'This cheque no longer exists in the database.'],
    ['database is locked', 'Failed to delete cheque from database.'],
    [new Error('ERR_PIN_REQUIRED'), 'Please enter the Master PIN to confirm deletion.'],
  ])('deleteErrorMessage(%s)', (error, message) => {
    expect(deleteErrorMessage(error, t)).toBe(message);
  });

  it.each([
    [1234567.5, '1,234,567.50', '1,234,567.5'],
    [0.125, '0.125', '0.125'],
    [100, '100.00', '100'],
    [2.0004, '2.00', '2'],
  ])('amount %d: %s, pill %s', (value, full, pill) => {
    expect(formatAmount(value)).toBe(full);
    expect(formatPillAmount(value)).toBe(pill);
  });

  it.each([
    ['', '—'],
    ['2026-12-19T10:00:00+05:30', '2026-12-19'],
    ['2026-12-19', '26-12-19'],
    ['N/A', 'N/A'],
  ])('shortDate(%j) = %j', (text, short) => expect(shortDate(text)).toBe(short));
});
