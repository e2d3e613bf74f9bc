// The layout editor's values: loading either stored form, the preview's flat layout, the form
// that is stored, and the fingerprint that tells whether anything changed since the last load.
import { defaultEditorLayout, isFlatLayout, type BankLayout, type EditorLayout } from '../cheque/layouts';
import { isPlainObject } from '../printer/types';
import type { BrandingSettings } from './branding';

/** A value of the editor: numbers while loaded, the input's text once the user typed. */
export type EditorNumber = number | string;
export interface DraftPoint {
  x?: EditorNumber;
  y?: EditorNumber;
  size?: EditorNumber;
}
export type PointMember =
  | 'date' | 'payee' | 'amount' | 'wordsLine1' | 'wordsLine2' | 'wordsLine3' | 'crossing' | 'acPayee'
  | 'notNeg' | 'cutBearer' | 'logo' | 'seal' | 'signature';
export interface EditorDraft {
  chequeFont?: string;
  wordsLineWidth?: EditorNumber;
  dateSpacing?: { space?: EditorNumber; jump?: EditorNumber };
  globalFontSize?: { size?: EditorNumber };
  date?: DraftPoint;
  payee?: DraftPoint;
  amount?: DraftPoint;
  wordsLine1?: DraftPoint;
  wordsLine2?: DraftPoint;
  wordsLine3?: DraftPoint;
  crossing?: DraftPoint;
  acPayee?: DraftPoint;
  notNeg?: DraftPoint;
  cutBearer?: DraftPoint;
  logo?: DraftPoint;
  seal?: DraftPoint;
  signature?: DraftPoint;
}

export const DEFAULT_WORDS_LINE_WIDTH = 87;

/** Each object member of the editor, its fields and the flat key each field stands for. */
const memberFields: ReadonlyArray<{ member: keyof EditorDraft; fields: ReadonlyArray<[string, keyof BankLayout]> }> = [
  { member: 'dateSpacing', fields: [['space', 'dateSpace'], ['jump', 'dateJump']] },
  { member: 'globalFontSize', fields: [['size', 'fontSize']] },
  { member: 'date', fields: [['x', 'dateLeft'], ['y', 'dateTop']] },
  { member: 'payee', fields: [['x', 'payLeft'], ['y', 'payTop']] },
  { member: 'amount', fields: [['x', 'numLeft'], ['y', 'numTop']] },
  { member: 'wordsLine1', fields: [['x', 'line1Left'], ['y', 'line1Top']] },
  { member: 'wordsLine2', fields: [['x', 'line2Left'], ['y', 'line2Top']] },
  { member: 'wordsLine3', fields: [['x', 'line3Left'], ['y', 'line3Top']] },
  { member: 'crossing', fields: [['x', 'crossLeft'], ['y', 'crossTop']] },
  { member: 'acPayee', fields: [['x', 'acLeft'], ['y', 'acTop']] },
  { member: 'notNeg', fields: [['x', 'combLeft'], ['y', 'combTop']] },
  { member: 'cutBearer', fields: [['x', 'cutLeft'], ['y', 'cutTop']] },
  { member: 'logo', fields: [['x', 'logoLeft'], ['y', 'logoTop'], ['size', 'logoScale']] },
  { member: 'seal', fields: [['x', 'stampLeft'], ['y', 'stampTop'], ['size', 'stampScale']] },
  { member: 'signature', fields: [['x', 'sigLeft'], ['y', 'sigTop'], ['size', 'sigScale']] },
];

const defaults = defaultEditorLayout as unknown as Record<string, Record<string, number>>;
const defaultField = (member: string, field: string): number => defaults[member]?.[field] ?? 0;

/** A decimal number typed or stored, or null when the text is not one (also an empty text). */
export function parseDecimal(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value !== 'string') return null;
  const text = value.trim();
  if (!/^[-+]?(\d+\.?\d*|\.\d+)$/.test(text)) return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/** What a coordinate input accepts while the user types: "", "-", "-.", "12.", "-0.5"; never "1e". */
export const acceptsNumberTyping = (text: string) => /^-?\d*\.?\d*$/.test(text);

export const hasOwn = (value: object, key: string) => Object.prototype.hasOwnProperty.call(value, key);

/** The entry of a stored object under `key`, never one inherited from the object prototype. */
export function ownEntry<T>(table: Record<string, T> | null | undefined, key: string): T | undefined {
  return table && hasOwn(table, key) ? table[key] : undefined;
}

const isEmptyLayout = (x: unknown) => !isPlainObject(x) || Object.keys(x).length === 0;

/** The editor's values of a stored layout of either form; every missing value is its default. */
export function toEditorLayout(layout: unknown): EditorDraft {
  if (isEmptyLayout(layout)) return structuredClone({ ...defaultEditorLayout, wordsLineWidth: DEFAULT_WORDS_LINE_WIDTH }) as EditorDraft;
  const x = layout as Record<string, unknown>;
  const flat = isFlatLayout(x) ? (x as Record<string, unknown>) : {};
  const out: Record<string, unknown> = {};
  const font = typeof x.chequeFont === 'string' ? x.chequeFont : '';
  out.chequeFont = font || 'Inter';
  const width = x.wordsLineWidth;
  out.wordsLineWidth = typeof width === 'number' || (typeof width === 'string' && width !== '') ? width : DEFAULT_WORDS_LINE_WIDTH;
  for (const { member, fields } of memberFields) {
    const given = x[member];
    const built: Record<string, unknown> = {};
    for (const [field, flatKey] of fields) {
      const value = isPlainObject(given) ? given[field] : flat[flatKey];
      built[field] = typeof value === 'number' || typeof value === 'string' ? value : defaultField(member, field);
    }
    out[member] = built;
  }
  return out as EditorDraft;
}

/** The flat layout the live preview draws: an unreadable value shows at its default. */
export function previewLayout(editor: EditorDraft, branding?: Pick<BrandingSettings, 'logo' | 'seal' | 'signature'> | null): BankLayout {
  const flat: Record<string, unknown> = {
    chequeFont: editor.chequeFont || 'Inter',
    wordsLineWidth: parseDecimal(editor.wordsLineWidth) ?? DEFAULT_WORDS_LINE_WIDTH,
  };
  const e = editor as Record<string, unknown>;
  for (const { member, fields } of memberFields) {
    const values = isPlainObject(e[member]) ? (e[member] as Record<string, unknown>) : {};
    for (const [field, flatKey] of fields) flat[flatKey] = parseDecimal(values[field]) ?? defaultField(member, field);
  }
  if (branding?.logo?.file) flat.logoImage = branding.logo.file;
  if (branding?.seal?.file) flat.stampImage = branding.seal.file;
  if (branding?.signature?.file) flat.sigImage = branding.signature.file;
  return flat as BankLayout;
}

/**
 * The form `saved_layouts` keeps: every nested value a number. A value that does not read as a
 * number is stored as the preview shows it (its default), so the print never differs from it.
 */
export function storedLayout(editor: EditorDraft): EditorLayout {
  const out: Record<string, unknown> = {};
  for (const [member, value] of Object.entries(editor)) {
    if (!isPlainObject(value)) {
      out[member] = value;
      continue;
    }
    const parsed: Record<string, number> = {};
    for (const [field, v] of Object.entries(value)) parsed[field] = parseDecimal(v) ?? defaultField(member, field);
    out[member] = parsed;
  }
  return out as EditorLayout;
}

function canonical(value: unknown, numbers: boolean): unknown {
  if (value === null || value === undefined || value === '') return undefined;
  if (Array.isArray(value)) return value.map((v) => canonical(v, numbers) ?? null);
  if (isPlainObject(value)) {
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(value).sort()) {
      const c = canonical(value[key], numbers);
      if (c !== undefined) setOwn(out, key, c);
    }
    return out;
  }
  if (numbers && typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    if (Number.isFinite(n)) return n;
  }
  return value;
}

/** Equal for two states that print the same: "7" and "7.0", key order and emptied members do not count. */
export function layoutFingerprint(editor: unknown, branding: unknown): string {
  const a = canonical(editor, true);
  const b = canonical(branding, false);
  // Built member by member so that a "__proto__" key stays an ordinary member.
  const out: Record<string, unknown> = {};
  if (a !== undefined) out.a = a;
  if (b !== undefined) out.b = b;
  return JSON.stringify(out);
}

/** Upper-cases the first character of every word; everything else stays as typed. */
export const capitalizeWords = (text: string) => text.replace(/\b\w/g, (c) => c.toUpperCase());

// A plain assignment of "__proto__" would change the object's prototype instead of adding a member.
export function setOwn<T>(table: Record<string, T>, key: string, value: T): void {
  Object.defineProperty(table, key, { value, enumerable: true, writable: true, configurable: true });
}

/** A copy of `table` with `key` set, for any key (also "__proto__" or "constructor"). */
export function withEntry<T>(table: Record<string, T>, key: string, value: T): Record<string, T> {
  const out: Record<string, T> = {};
  for (const k of Object.keys(table)) setOwn(out, k, table[k]);
  setOwn(out, key, value);
  return out;
}

export function withoutEntry<T>(table: Record<string, T>, key: string): Record<string, T> {
  const out: Record<string, T> = {};
  for (const k of Object.keys(table)) if (k !== key) setOwn(out, k, table[k]);
  return out;
}
