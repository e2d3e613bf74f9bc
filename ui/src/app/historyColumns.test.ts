import { describe, expect, it } from 'vitest';
import { formatMoney, type ChequeRow } from './chequeForm';
import { headingWidth, historyCellTexts, historyColumnContent, historyColumnWidths, moneyLength, widest, type TextMeasure } from './historyColumns';

// 6 px a character in cells, 7 in headings, 8 for the bold status.
const measure: TextMeasure = (text, kind) => [...text].length * (kind === 'head' ? 7 : kind === 'status' ? 8 : 6);
const pad = { head: 16, cell: 16 };
const row = (i: number, extra: Partial<ChequeRow> = {}): ChequeRow => ({
  id: i,
  date: '2026-12-28',
  payee: `Payee ${i}`,
  bank: 'Bank',
  chequeNo: String(i).padStart(6, '0'),
  amount: i * 1.5,
  isCancelled: false,
  createdAt: '2026-12-20T08:00:00+05:30',
  ...extra,
});

describe('history column widths', () => {
  it.each([
    ['#', 7],
    ['Issue Date', 5 * 7],
    // The break that leaves the longer line shortest: "Date" / "Cheque No".
    ['Date Cheque No', 9 * 7],
    ['காசோலைத் தேதி', 8 * 7],
  ])('the heading %j needs %i px on at most two lines', (text, px) => {
    expect(headingWidth(text, measure)).toBe(px);
  });

  it.each([0, 5, 1234.5, -1234567.891, 0.000001, 999.999999, 12345678901234, 0.1 + 0.2, Number.NaN])('counts the length of %d as formatted', (amount) => {
    expect(moneyLength(amount)).toBe(formatMoney(amount).length);
  });

  it('keeps the distinct longest texts and those one shorter', () => {
    expect(widest(['1', '22', '333', '4444', '55', '6666', '777'], (s) => s.length)).toEqual(['4444', '6666', '333', '777']);
    expect(widest(Array.from({ length: 100 }, (_, i) => String(i % 10).repeat(3)), (s) => s.length, 5)).toHaveLength(5);
  });

  it('sizes every column but bank and payee from its widest text, in the language given', () => {
    const t = (key: string) => ({ colHash: '#', colChequeNo: 'Cheque No', statusIssued: 'Issued', statusCancelled: 'Cancelled' })[key] ?? key;
    const rows = [row(100000, { chequeNo: 'CHQ-0001234', amount: 99999999.99 }), row(99999, { createdAt: '' })];
    const widths = historyColumnWidths(historyColumnContent(t, historyCellTexts(rows, 100000)), measure, pad, 2000);
    expect(widths.colHash).toBe(6 * 6 + 16 + 1);
    expect(widths.colChequeNo).toBe(11 * 6 + 16 + 1);
    expect(widths.colAmount).toBe('99,999,999.99'.length * 6 + 16 + 1);
    expect(widths.colStatus).toBe('Cancelled'.length * 8 + 16 + 1);
    // An issue date read from the cheque's date when createdAt is empty: both "YY-MM-DD".
    expect(widths.colIssueDate).toBe(Math.max(8 * 6 + 16, 'colIssueDate'.length * 7 + 16) + 1);
  });

  const shared = (bank: string, payee: string, room: (fixed: number, least: Record<string, number>) => number) => {
    const t = (key: string) => ({ colBank: bank, colPayee: payee })[key] ?? 'x';
    const content = historyColumnContent(t, historyCellTexts([row(1)], 1));
    const least = historyColumnWidths(content, measure, pad, 0);
    const fixed = Object.entries(least).filter(([k]) => k !== 'colBank' && k !== 'colPayee').reduce((n, [, w]) => n + w, 0);
    return { least, fixed, widths: historyColumnWidths(content, measure, pad, room(fixed, least)) };
  };

  it('splits what is left between bank and payee, and never below what their headings need', () => {
    const roomy = shared('Bank', 'Payee Name', (fixed) => fixed + 401);
    expect(roomy.widths.colBank + roomy.widths.colPayee).toBe(401);
    expect(roomy.widths.colPayee - roomy.widths.colBank).toBe(1);
    const cramped = shared('Bank', 'Payee Name', (fixed) => fixed + 20);
    expect([cramped.widths.colBank, cramped.widths.colPayee]).toEqual([4 * 7 + 16 + 1, 5 * 7 + 16 + 1]);
  });

  it('gives the bank what a wide payee heading leaves', () => {
    const { least, widths } = shared('B', 'P'.repeat(40), (fixed, min) => fixed + min.colPayee + 100);
    expect(widths.colPayee).toBe(least.colPayee);
    expect(widths.colBank).toBe(100);
  });
});
