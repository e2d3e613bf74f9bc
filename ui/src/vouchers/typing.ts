// The typing aids of the voucher's description lines: corrections from the autocorrect table,
// the title case of office writing, and the suggestion list with its placement.
import { voucherAutocorrect } from './autocorrectTable';

const CAPITALS = new Set(['po', 'grn', 'vat', 'nbt', 'svat', 'no', 'a/c', 'id']);
export const SMALL_WORDS = new Set(['of', 'in', 'at', 'the', 'and', 'for', 'to', 'on', 'a', 'an', 'by', 'with', 'from', 'per', 'via']);

const entries = Object.entries(voucherAutocorrect);
const phraseKeys = entries
  .map(([k]) => k)
  .filter((k) => k.includes(' '))
  .sort((a, b) => b.length - a.length);
const vocabulary = [...new Set(entries.map(([, v]) => v))].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));

const escapeRegExp = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// Whole words only: a phrase must not start or end inside a longer word.
const phrasePatterns = phraseKeys.map((k) => [new RegExp(`(?<![A-Za-z0-9])${escapeRegExp(k)}(?![A-Za-z0-9])`, 'gi'), voucherAutocorrect[k]] as const);

export function voucherTitleCase(text: string): string {
  return text
    .split(' ')
    .map((piece, i) => {
      if (!piece) return piece;
      const w = piece.toLowerCase();
      if (CAPITALS.has(w)) return w.toUpperCase();
      if (i > 0 && SMALL_WORDS.has(w)) return w;
      return w.charAt(0).toUpperCase() + w.slice(1);
    })
    .join(' ');
}

export function autocorrectVoucherText(text: unknown): string {
  if (typeof text !== 'string' || !text) return '';
  let out = text;
  for (const [pattern, value] of phrasePatterns) out = out.replace(pattern, value);
  return out
    .split(' ')
    .map((piece) => {
      const m = /^([^A-Za-z0-9]*)([A-Za-z0-9'-]+)([^A-Za-z0-9]*)$/.exec(piece);
      if (!m) return piece;
      const value = voucherAutocorrect[m[2].toLowerCase()];
      return value === undefined ? piece : m[1] + value + m[3];
    })
    .join(' ');
}

// What the line becomes on leaving the field (and on Enter).
export const correctVoucherLine = (desc: string) => voucherTitleCase(autocorrectVoucherText(desc.trim()));

// On every change: a finished word (the text ends with a blank) is looked up, the last three,
// two or one words first, and the line takes the title case.
export function applyTypedCorrection(text: string): string {
  if (text.length === 1) return text.toUpperCase();
  if (!text.endsWith(' ')) return text;
  const body = text.trimEnd();
  const trailing = text.slice(body.length);
  const words = body.split(' ');
  for (const n of [3, 2, 1]) {
    if (words.length < n) continue;
    const key = words.slice(-n).join(' ').toLowerCase();
    const value = voucherAutocorrect[key];
    if (value !== undefined) {
      words.splice(words.length - n, n, value);
      break;
    }
  }
  return voucherTitleCase(words.join(' ')) + trailing;
}

export const MAX_SUGGESTIONS = 15;

export function suggestionMatches(q: string): string[] {
  const needle = q.toLowerCase();
  if (!needle) return [];
  const starts = vocabulary.filter((v) => v.toLowerCase().startsWith(needle));
  const listed = new Set(starts);
  const byKey: string[] = [];
  for (const [k, v] of entries) {
    if (!k.startsWith(needle) || listed.has(v)) continue;
    listed.add(v);
    byKey.push(v);
  }
  const inside = vocabulary.filter((v) => !listed.has(v) && v.toLowerCase().includes(needle));
  return [...starts, ...byKey, ...inside].slice(0, MAX_SUGGESTIONS);
}

export type SuggestionMode = 'full' | 'last2' | 'last1';
export interface Suggestions {
  mode: SuggestionMode;
  items: string[];
}

// True when the matches offer something other than the text itself.
const offersMore = (items: string[], text: string) => items.some((i) => i.toLowerCase() !== text.toLowerCase());

export function voucherSuggestions(desc: string): Suggestions | null {
  if (!desc.trim() || desc.endsWith(' ')) return null;
  const words = desc.trim().split(' ');
  const whole = desc.trim();
  if (words.length === 1) {
    const items = suggestionMatches(whole);
    return offersMore(items, whole) ? { mode: 'full', items } : null;
  }
  if (words.length <= 3) {
    const items = suggestionMatches(whole);
    if (offersMore(items, whole)) return { mode: 'full', items };
  }
  const nextToLast = words[words.length - 2].toLowerCase();
  if (!SMALL_WORDS.has(nextToLast)) {
    const last2 = words.slice(-2).join(' ');
    const items = suggestionMatches(last2);
    if (offersMore(items, last2)) return { mode: 'last2', items };
  }
  const last = words[words.length - 1];
  const items = suggestionMatches(last);
  return offersMore(items, last) ? { mode: 'last1', items } : null;
}

// The description after choosing `item`, ready for the next word.
export function applySuggestion(desc: string, mode: SuggestionMode, item: string): string {
  const words = desc.trim().split(' ');
  const keep = mode === 'full' ? [] : words.slice(0, words.length - (mode === 'last2' ? 2 : 1));
  return `${voucherTitleCase([...keep, item].join(' '))} `;
}

export interface MenuPlacement {
  left: number;
  width: number;
  maxHeight: number;
  top?: number;
  bottom?: number;
}

// Below the field when at least 120 px are free there, else above it.
export function positionSuggestionMenu(field: { left: number; top: number; bottom: number; width: number }, windowHeight: number): MenuPlacement {
  const room = windowHeight - field.bottom - 12;
  if (room >= 120) return { left: field.left, width: field.width, top: field.bottom + 4, maxHeight: Math.min(185, room) };
  return { left: field.left, width: field.width, bottom: windowHeight - field.top + 4, maxHeight: Math.min(185, field.top - 12) };
}
