// The two signed documents the maker publishes: bank layouts and printer models. A document
// that breaks any rule is refused as a whole; nothing in it is used.
import { canonicalBankName } from '../cheque/banks';
import type { BankLayout } from '../cheque/layouts';
import type { KnownPrinterModel } from '../printer/models';
import { compilePrinterPattern } from '../printer/pattern';
import type { FeedMode } from '../printer/types';

export const MIN_DOC_VERSION = 1;
export const MAX_DOC_VERSION = 999_999;
const MAX_BANKS = 100;
const MAX_PRINTERS = 200;

/** The layout values of one bank in a banks document (never `verified`). */
export type RemoteBankValues = BankLayout;

export interface BanksDocument {
  version: number;
  /** Canonical bank name -> values. */
  banks: Record<string, RemoteBankValues>;
  /** Canonical names whose entry said `verified: true`. */
  verified: string[];
}

export interface PrintersDocument {
  version: number;
  printers: KnownPrinterModel[];
}

type Range = readonly [number, number];
const LEFT: Range = [-20, 200];
const TOP: Range = [-20, 110];
const SCALE: Range = [1, 400];

const positions = ['date', 'pay', 'num', 'line1', 'line2', 'line3', 'cross', 'ac', 'comb', 'cut', 'logo', 'stamp', 'sig'];

/** Every number a banks document may set, with its inclusive bounds. */
export const remoteNumberRanges: ReadonlyMap<string, Range> = new Map<string, Range>([
  ...positions.flatMap((p): [string, Range][] => [
    [`${p}Left`, LEFT],
    [`${p}Top`, TOP],
  ]),
  ['logoScale', SCALE],
  ['stampScale', SCALE],
  ['sigScale', SCALE],
  ['fontSize', [6, 30]],
  ['dateSpace', [0, 20]],
  ['dateJump', [-20, 20]],
  ['wordsLineWidth', [20, 178]],
]);

/** The keys a banks document may carry for a bank, besides `verified`. */
export const remoteLayoutKeys: readonly string[] = ['chequeFont', ...remoteNumberRanges.keys()];

// Letters and numbers of any script, and a few marks; combining marks are not letters.
const BANK_NAME = /^[\p{L}\p{N} .&'()-]{1,60}$/u;
const CHEQUE_FONT = /^[A-Za-z0-9 ]{1,40}$/;

const remoteFeedModes: readonly FeedMode[] = ['centre', 'side', 'front', 'dot'];
const remotePapers = ['a4', 'cheque'] as const;

export const hasOwn = (o: object, key: string) => Object.prototype.hasOwnProperty.call(o, key);

export const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const codePoints = (text: string) => [...text].length;

function isDocVersion(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= MIN_DOC_VERSION && value <= MAX_DOC_VERSION;
}

function validValue(key: string, value: unknown): boolean {
  if (key === 'chequeFont') return typeof value === 'string' && CHEQUE_FONT.test(value);
  const range = remoteNumberRanges.get(key);
  return range !== undefined && typeof value === 'number' && Number.isFinite(value) && value >= range[0] && value <= range[1];
}

// One bank's entry: its values without `verified`, and whether it was verified; null when invalid.
function validBankEntry(entry: unknown): { values: RemoteBankValues; verified: boolean } | null {
  if (!isPlainObject(entry)) return null;
  const values: Record<string, unknown> = {};
  let verified = false;
  for (const [key, value] of Object.entries(entry)) {
    if (key === 'verified') {
      if (typeof value !== 'boolean') return null;
      verified = value;
    } else if (validValue(key, value)) {
      values[key] = value;
    } else {
      return null;
    }
  }
  return { values: values as RemoteBankValues, verified };
}

export function validateBanksFile(doc: unknown): BanksDocument | null {
  if (!isPlainObject(doc) || doc.schemaVersion !== 1 || !isDocVersion(doc.version)) return null;
  const source = doc.banks;
  if (!isPlainObject(source)) return null;
  const names = Object.keys(source);
  if (names.length < 1 || names.length > MAX_BANKS) return null;

  const banks: Record<string, RemoteBankValues> = {};
  const verified: string[] = [];
  for (const name of names) {
    if (!BANK_NAME.test(name)) return null;
    const canonical = canonicalBankName(name);
    // The entry under the correct name wins over one under a misspelling.
    if (canonical !== name && hasOwn(source, canonical)) continue;
    const entry = validBankEntry(source[name]);
    if (!entry) return null;
    banks[canonical] = entry.values;
    if (entry.verified && !verified.includes(canonical)) verified.push(canonical);
  }
  return { version: doc.version, banks, verified };
}

/** True when a bank's values would pass as the only bank of a document of the given version. */
export function isValidBankValues(bank: string, values: unknown, version = MIN_DOC_VERSION): boolean {
  return validateBanksFile({ schemaVersion: 1, version, banks: { [bank]: values } }) !== null;
}

/** A bank's layout reduced to what a banks document may carry. */
export function remoteValuesOf(layout: BankLayout): RemoteBankValues {
  const out: Record<string, unknown> = {};
  for (const key of remoteLayoutKeys) {
    if (hasOwn(layout, key) && (layout as Record<string, unknown>)[key] !== undefined) out[key] = (layout as Record<string, unknown>)[key];
  }
  return out as RemoteBankValues;
}

function validPrinterEntry(entry: unknown): KnownPrinterModel | null {
  if (!isPlainObject(entry)) return null;
  const { pattern, feedMode, paper } = entry;
  if (typeof pattern !== 'string') return null;
  const length = codePoints(pattern);
  if (length < 2 || length > 100) return null;
  if (!remoteFeedModes.includes(feedMode as FeedMode)) return null;
  if (!remotePapers.includes(paper as (typeof remotePapers)[number])) return null;
  // A dot-matrix printer cannot take the single cheque leaf.
  if (paper === 'cheque' && feedMode === 'dot') return null;
  const match = compilePrinterPattern(pattern);
  if (!match) return null;
  return { match, feedMode: feedMode as FeedMode, paper: paper as 'a4' | 'cheque', verified: entry.verified === true };
}

export function validatePrintersFile(doc: unknown): PrintersDocument | null {
  if (!isPlainObject(doc) || doc.schemaVersion !== 1 || !isDocVersion(doc.version)) return null;
  const list = doc.printers;
  if (!Array.isArray(list) || list.length < 1 || list.length > MAX_PRINTERS) return null;
  const printers: KnownPrinterModel[] = [];
  for (const entry of list) {
    const model = validPrinterEntry(entry);
    if (!model) return null;
    printers.push(model);
  }
  return { version: doc.version, printers };
}
