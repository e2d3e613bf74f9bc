// Widths of the history table's columns, from what they show in the current language: row
// numbers, dates, cheque numbers, amounts, statuses and the headings (on at most two lines) are
// never cut; bank and payee share what is left and are cut with their tooltip.
import { formatMoney, issueDateOf, shortHistoryDate, type ChequeRow } from './chequeForm';

export const HISTORY_COLUMNS = ['colHash', 'colIssueDate', 'colChequeDate', 'colBank', 'colChequeNo', 'colPayee', 'colAmount', 'colStatus'] as const;
export type HistoryColumn = (typeof HISTORY_COLUMNS)[number];
export const SHARED_COLUMNS: ReadonlySet<HistoryColumn> = new Set(['colBank', 'colPayee']);

// How a text is set: as a heading, in a plain cell, or as the bold status label.
export type CellKind = 'head' | 'cell' | 'status';
// Width in px of a text's glyphs set as `kind`, without the cell's padding.
export type TextMeasure = (text: string, kind: CellKind) => number;

export interface CellPadding {
  head: number;
  cell: number;
}

export interface ColumnContent {
  head: string;
  // The texts that may be the widest of the column's cells.
  cells: readonly string[];
  kind: Exclude<CellKind, 'head'>;
}

// Candidates a column is sized from when the widest of many texts is wanted: the distinct
// values of the greatest length and one less (digits set in tabular figures are equally wide,
// so the length decides; a shorter text with wide letters may still be the widest).
export function widest<T>(items: Iterable<T>, length: (item: T) => number, limit = 24): T[] {
  let max = -1;
  const byLength = new Map<number, T[]>();
  for (const item of items) {
    const n = length(item);
    if (n < max - 1) continue;
    if (n > max) {
      max = n;
      for (const key of byLength.keys()) if (key < max - 1) byLength.delete(key);
    }
    const bucket = byLength.get(n) ?? [];
    if (bucket.length < limit) {
      bucket.push(item);
      byLength.set(n, bucket);
    }
  }
  return [...(byLength.get(max) ?? []), ...(byLength.get(max - 1) ?? [])];
}

// The length of `formatMoney(amount)` without formatting it: a register holds many thousands.
export function moneyLength(amount: unknown): number {
  const value = typeof amount === 'number' ? amount : Number(amount);
  if (!Number.isFinite(value)) return String(amount ?? '').length;
  const fixed = Math.abs(value).toFixed(6).replace(/0+$/, '');
  const point = fixed.indexOf('.');
  if (point < 0) return fixed.length;
  const digits = point;
  return (value < 0 ? 1 : 0) + digits + Math.floor((digits - 1) / 3) + 1 + Math.max(2, fixed.length - point - 1);
}

// Width a heading needs when it may break onto a second line between its words.
export function headingWidth(text: string, measure: TextMeasure): number {
  const words = text.split(/\s+/).filter(Boolean);
  let best = measure(words.join(' '), 'head');
  for (let k = 1; k < words.length; k++) {
    best = Math.min(best, Math.max(measure(words.slice(0, k).join(' '), 'head'), measure(words.slice(k).join(' '), 'head')));
  }
  return best;
}

// The texts each column may be widest with, from the rows alone: a register holds many
// thousands, so this is done when the rows change, not when the language does.
export function historyCellTexts(rows: readonly ChequeRow[], count: number): Partial<Record<HistoryColumn, string[]>> {
  const issue = (r: ChequeRow) => shortHistoryDate(issueDateOf(r));
  const date = (r: ChequeRow) => shortHistoryDate(r.date);
  const chequeNo = (r: ChequeRow) => String(r.chequeNo ?? '');
  return {
    // The first row carries the highest number.
    colHash: [String(count)],
    colIssueDate: widest(rows, (r) => issue(r).length).map(issue),
    colChequeDate: widest(rows, (r) => date(r).length).map(date),
    colChequeNo: widest(rows, (r) => chequeNo(r).length).map(chequeNo),
    colAmount: widest(rows, (r) => moneyLength(r.amount)).map((r) => formatMoney(r.amount)),
  };
}

// What each column shows in a language, as far as its width goes.
export function historyColumnContent(t: (key: string) => string, cells: Partial<Record<HistoryColumn, string[]>>): Record<HistoryColumn, ColumnContent> {
  const content = {} as Record<HistoryColumn, ColumnContent>;
  for (const key of HISTORY_COLUMNS) content[key] = { head: t(key), cells: cells[key] ?? [], kind: 'cell' };
  content.colStatus = { head: t('colStatus'), cells: [t('statusIssued'), t('statusCancelled')], kind: 'status' };
  return content;
}

// px per column. Bank and payee share what `available` leaves, each at least what its heading
// needs; below the sum of the least widths the table scrolls sideways rather than cut.
export function historyColumnWidths(
  content: Record<HistoryColumn, ColumnContent>,
  measure: TextMeasure,
  pad: CellPadding,
  available: number,
): Record<HistoryColumn, number> {
  const widths = {} as Record<HistoryColumn, number>;
  let fixed = 0;
  for (const key of HISTORY_COLUMNS) {
    const c = content[key];
    const cells = Math.max(0, ...c.cells.map((text) => measure(text, c.kind) + pad.cell));
    // A pixel over the measure: widths come back fractional and a cell rounds its own.
    widths[key] = Math.ceil(Math.max(headingWidth(c.head, measure) + pad.head, cells)) + 1;
    if (!SHARED_COLUMNS.has(key)) fixed += widths[key];
  }
  const [a, b] = [...SHARED_COLUMNS];
  const rest = Math.floor(available - fixed);
  const half = Math.floor(rest / 2);
  if (widths[a] <= half && widths[b] <= rest - half) [widths[a], widths[b]] = [half, rest - half];
  else if (widths[a] > half) widths[b] = Math.max(widths[b], rest - widths[a]);
  else widths[a] = Math.max(widths[a], rest - widths[b]);
  return widths;
}
