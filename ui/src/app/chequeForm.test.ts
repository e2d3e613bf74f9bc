import { describe, expect, it } from 'vitest';
import {
  calendarDaysBetween,
  formatMoney,
  formatPayeeInput,
  nextChequeNumber,
  payeeNames,
  payeeSuggestions,
  printableAmount,
  sanitizeAmountInput,
  sanitizeChequeNoInput,
  shortHistoryDate,
} from './chequeForm';

describe('nextChequeNumber', () => {
  it.each([
    ['000199', '000200'],
    ['999', '1000'],
    ['0', '1'],
    ['0009', '0010'],
    // beyond the range of a double: every digit must survive
    ['12345678901234567890', '12345678901234567891'],
    ['0099999999999999999999', '0100000000000000000000'],
    ['CHQ-12', null],
    ['', null],
    ['12 ', null],
    ['N/A', null],
    ['1.5', null],
  ])('%j -> %j', (input, expected) => {
    expect(nextChequeNumber(input)).toBe(expected);
  });
});

describe('amount rules', () => {
  it.each([
    ['', null],
    ['0', null],
    ['.', null],
    ['0.00', null],
    ['1.2.3', null],
    // Rounded once to whole cents, halves up: what comes to 0.00 is refused like 0.
    ['0.001', null],
    ['0.004', null],
    ['0.005', 0.01],
    ['12.345', 12.35],
    ['2.675', 2.68],
    ['999999999.995', 1_000_000_000],
    ['25000.50', 25000.5],
  ])('printable amount of %j is %j', (input, expected) => {
    expect(printableAmount(input)).toBe(expected);
  });

  it('keeps only digits and points while typing', () => {
    expect(sanitizeAmountInput('Rs 1,250.5x')).toBe('1250.5');
    expect(sanitizeAmountInput('-12e3')).toBe('123');
  });

  it('keeps letters, digits and "-" in cheque numbers', () => {
    expect(sanitizeChequeNoInput('CHQ 12/3-4#')).toBe('CHQ123-4');
  });
});

describe('payee rules', () => {
  it.each([
    ['a.b. silva', 'A.B. Silva'],
    ["o'neil & sons", "O'Neil & Sons"],
    ['john_doe jr', 'John_doe Jr'],
    ['abc123def', 'Abc123def'],
    ['<script>x', 'Scriptx'],
    ['සමන් perera', 'සමන් Perera'],
    ['குமார் k', 'குமார் K'],
  ])('%j is shown as %j', (typed, shown) => {
    expect(formatPayeeInput(typed)).toBe(shown);
  });

  it('suggests saved names first, then history, once each, filtered by the typed text', () => {
    const saved = ['  Silva Stores ', '', 'Perera & Co'];
    const history = ['perera & co', 'Fernando Ltd', 'Silva Stores'];
    expect(payeeSuggestions(saved, history, '')).toEqual(['Silva Stores', 'Perera & Co', 'Fernando Ltd']);
    expect(payeeSuggestions(saved, history, 'ER')).toEqual(['Perera & Co', 'Fernando Ltd']);
    expect(payeeSuggestions(saved, history, 'zzz')).toEqual([]);
  });

  it('reads saved payees given as names or as objects', () => {
    expect(payeeNames(['A', { name: ' B ' }, { id: 3 }, 7, null])).toEqual(['A', 'B']);
    expect(payeeNames('not a list')).toEqual([]);
  });
});

describe('display helpers', () => {
  it.each([
    [1234.5, 2, '1,234.50'],
    [1000000, 2, '1,000,000.00'],
    [0.001, 2, '0.001'],
    [12.3456, 2, '12.3456'],
  ])('money %j (min %j decimals) -> %j', (amount, min, shown) => {
    expect(formatMoney(amount, min)).toBe(shown);
  });

  it('money with exactly two decimals rounds', () => {
    expect(formatMoney(1234.567, 2, 2)).toBe('1,234.57');
  });

  it.each([
    ['', '—'],
    [null, '—'],
    ['2026-12-18T09:30:00+05:30', '2026-12-18'],
    ['2026-12-18', '26-12-18'],
    ['2026-1-5', '2026-1-5'],
  ])('short history date of %j is %j', (input, shown) => {
    expect(shortHistoryDate(input)).toBe(shown);
  });
});

describe('calendarDaysBetween', () => {
  it.each([
    ['2026-12-18', '2026-12-18', 0],
    ['2026-12-18', '2026-12-21', 3],
    ['2026-12-30', '2027-01-02', 3],
    ['2028-02-28', '2028-03-01', 2],
    // the European and North American daylight-saving changes fall inside these spans
    ['2026-03-28', '2026-03-30', 2],
    ['2026-10-24', '2026-10-26', 2],
    ['2026-03-07', '2026-03-09', 2],
    ['2026-12-18', '2026-12-17', -1],
    ['2026-12-18', 'soon', null],
  ])('%s to %s is %j days', (from, to, days) => {
    expect(calendarDaysBetween(from, to)).toBe(days);
  });
});
