// Where every printed item goes on a bank's 178 x 90 mm leaf, in millimetres from the
// leaf's top-left corner (x to the right, y downwards); font sizes in points, pictures in scale units.
import { bankList } from './banks';

/** The flat layout: every field optional. */
export interface BankLayout {
  chequeFont?: string;
  fontSize?: number;
  dateLeft?: number;
  dateTop?: number;
  /** Width of each date box; 0 lets a box take its digit's own width. */
  dateSpace?: number;
  /** Extra gap before the seventh date box. */
  dateJump?: number;
  payLeft?: number;
  payTop?: number;
  numLeft?: number;
  numTop?: number;
  line1Left?: number;
  line1Top?: number;
  line2Left?: number;
  line2Top?: number;
  line3Left?: number;
  line3Top?: number;
  /** Never drawn wider than 87 mm. */
  wordsLineWidth?: number;
  crossLeft?: number;
  crossTop?: number;
  acLeft?: number;
  acTop?: number;
  combLeft?: number;
  combTop?: number;
  cutLeft?: number;
  cutTop?: number;
  /** 1.5 mm wide per unit. */
  logoLeft?: number;
  logoTop?: number;
  logoScale?: number;
  /** 0.38 mm wide per unit. */
  stampLeft?: number;
  stampTop?: number;
  stampScale?: number;
  /** 0.35 mm wide per unit. */
  sigLeft?: number;
  sigTop?: number;
  sigScale?: number;
  logoImage?: string;
  stampImage?: string;
  sigImage?: string;
  dateFontSize?: number;
  acPayeeColor?: string;
}

export interface EditorPoint {
  x?: number;
  y?: number;
}
export interface EditorPicture extends EditorPoint {
  size?: number;
}

/** The structured layout the layout editor stores in `saved_layouts`. */
export interface EditorLayout {
  chequeFont?: string;
  wordsLineWidth?: number;
  dateSpacing?: { space?: number; jump?: number };
  globalFontSize?: { size?: number };
  date?: EditorPoint;
  payee?: EditorPoint;
  amount?: EditorPoint;
  wordsLine1?: EditorPoint;
  wordsLine2?: EditorPoint;
  wordsLine3?: EditorPoint;
  crossing?: EditorPoint;
  acPayee?: EditorPoint;
  notNeg?: EditorPoint;
  cutBearer?: EditorPoint;
  logo?: EditorPicture;
  seal?: EditorPicture;
  signature?: EditorPicture;
}

type PositionField = keyof BankLayout;
type ElementKey = Exclude<keyof EditorLayout, 'chequeFont' | 'wordsLineWidth' | 'dateSpacing' | 'globalFontSize'>;

/**
 * The positioned elements of both forms, one to one, in the order printer calibration walks
 * them when it re-bases layouts.
 */
export const layoutElements: ReadonlyArray<{
  key: ElementKey;
  left: PositionField;
  top: PositionField;
  scale?: PositionField;
}> = [
  { key: 'date', left: 'dateLeft', top: 'dateTop' },
  { key: 'payee', left: 'payLeft', top: 'payTop' },
  { key: 'amount', left: 'numLeft', top: 'numTop' },
  { key: 'wordsLine1', left: 'line1Left', top: 'line1Top' },
  { key: 'wordsLine2', left: 'line2Left', top: 'line2Top' },
  { key: 'wordsLine3', left: 'line3Left', top: 'line3Top' },
  { key: 'crossing', left: 'crossLeft', top: 'crossTop' },
  { key: 'acPayee', left: 'acLeft', top: 'acTop' },
  { key: 'notNeg', left: 'combLeft', top: 'combTop' },
  { key: 'cutBearer', left: 'cutLeft', top: 'cutTop' },
  { key: 'logo', left: 'logoLeft', top: 'logoTop', scale: 'logoScale' },
  { key: 'seal', left: 'stampLeft', top: 'stampTop', scale: 'stampScale' },
  { key: 'signature', left: 'sigLeft', top: 'sigTop', scale: 'sigScale' },
];

/** What the layout editor starts from for a bank without a layout. */
export const defaultEditorLayout: EditorLayout = {
  chequeFont: 'Inter',
  date: { x: 120, y: 7 },
  payee: { x: 14, y: 21 },
  amount: { x: 120, y: 36 },
  wordsLine1: { x: 18, y: 30 },
  wordsLine2: { x: 18, y: 38 },
  wordsLine3: { x: 18, y: 45 },
  dateSpacing: { space: 6.5, jump: 0 },
  globalFontSize: { size: 13 },
  crossing: { x: -2, y: 2 },
  acPayee: { x: 70, y: 8 },
  notNeg: { x: 60, y: 60 },
  cutBearer: { x: 137, y: 26 },
  logo: { x: 10, y: 60, size: 20 },
  seal: { x: 131, y: 53, size: 100 },
  signature: { x: 130, y: 50, size: 100 },
};

/** The layout of every bank that has none of its own, and of "Default". */
export const commonBankLayout: BankLayout = {
  chequeFont: 'Inter',
  fontSize: 13,
  dateLeft: 120,
  dateTop: 7,
  dateSpace: 6.5,
  dateJump: 0,
  payLeft: 14,
  payTop: 21,
  numLeft: 120,
  numTop: 36,
  line1Left: 18,
  line1Top: 30,
  line2Left: 18,
  line2Top: 38,
  line3Left: 18,
  line3Top: 45,
  crossLeft: -2,
  crossTop: 2,
  acLeft: 70,
  acTop: 8,
  combLeft: 60,
  combTop: 60,
  cutLeft: 137,
  cutTop: 26,
  logoLeft: 10,
  logoTop: 60,
  logoScale: 20,
  stampLeft: 131,
  stampTop: 53,
  stampScale: 100,
  sigLeft: 130,
  sigTop: 50,
  sigScale: 100,
};

export const banksWithOwnLayout: readonly string[] = ['BOC', 'Commercial Bank', 'HNB', 'Peoples Bank', 'Sampath Bank'];

// The banks whose leaves differ from the common one: the common values with their own laid over.
const ownLayouts: Record<string, BankLayout> = {
  BOC: {
    ...commonBankLayout,
    wordsLineWidth: 87,
    logoLeft: 12,
    logoTop: 63,
    logoScale: 16,
    stampLeft: 115,
    stampTop: 50,
    stampScale: 162,
  },
  'Commercial Bank': {
    ...commonBankLayout,
    dateLeft: 117,
    dateTop: 8.5,
    payTop: 22,
    numTop: 40,
    line1Top: 33,
    line2Top: 41,
    line3Top: 49,
    wordsLineWidth: 87,
    acLeft: 65,
    acTop: 16,
    cutTop: 27,
    logoLeft: 12,
    logoTop: 62,
    stampLeft: 115,
    stampTop: 50,
    stampScale: 165,
  },
  HNB: {
    ...commonBankLayout,
    dateLeft: 119.5,
    dateTop: 7.5,
    line3Top: 46,
    acLeft: 72,
    cutLeft: 120,
  },
  'Peoples Bank': {
    ...commonBankLayout,
    dateLeft: 118.5,
    payLeft: 15,
    numLeft: 122,
    numTop: 37,
    line1Left: 20,
    line2Left: 20,
    line3Left: 20,
    wordsLineWidth: 87,
    acLeft: 75,
    acTop: 10,
    combLeft: 65,
    combTop: 58,
    cutLeft: 108,
    stampLeft: 115,
    stampTop: 50,
    stampScale: 165,
  },
  'Sampath Bank': {
    ...commonBankLayout,
    dateLeft: 118.5,
    dateTop: 5.5,
    dateSpace: 6.2,
    payLeft: 16,
    payTop: 19.5,
    numLeft: 118,
    numTop: 35,
    line3Top: 46,
    wordsLineWidth: 87,
    acLeft: 40,
    acTop: 14,
    combLeft: 55,
    combTop: 58,
    cutLeft: 109,
    cutTop: 24,
    logoLeft: 12,
    logoScale: 14,
    stampLeft: 110,
    stampTop: 45,
    stampScale: 165,
    sigLeft: 125,
    sigTop: 45,
  },
};

function pick(layout: BankLayout, fields: ReadonlyArray<keyof BankLayout>): BankLayout {
  return Object.fromEntries(fields.map((field) => [field, layout[field]]));
}

function buildBuiltInLayouts(): Record<string, BankLayout> {
  const table: Record<string, BankLayout> = {};
  for (const bank of bankList) table[bank] = { ...(Object.prototype.hasOwnProperty.call(ownLayouts, bank) ? ownLayouts[bank] : {}) };
  for (const bank of bankList) {
    if (!banksWithOwnLayout.includes(bank)) Object.assign(table[bank], commonBankLayout);
  }
  return table;
}

/** Bank name -> its built-in layout, each entry its own object. Remote bank updates rebuild entries at run time. */
export const builtInLayouts: Record<string, BankLayout> = buildBuiltInLayouts();

/** The built-in entry of a bank, else that of "Default" (undefined only when a remote update removed both). */
export function builtInLayoutFor(bank: string | undefined): BankLayout | undefined {
  if (bank !== undefined && Object.prototype.hasOwnProperty.call(builtInLayouts, bank)) return builtInLayouts[bank];
  return Object.prototype.hasOwnProperty.call(builtInLayouts, 'Default') ? builtInLayouts.Default : undefined;
}

/** Values laid over a bank's built-in entry by `effectiveBankLayout` only; they win over remote updates. */
export const bankLayoutExtras: Record<string, BankLayout> = {
  BOC: {
    logoLeft: 95,
    logoTop: 52,
    logoScale: 16,
    stampLeft: 100,
    stampTop: 45,
    stampScale: 100,
    sigLeft: 130,
    sigTop: 50,
    sigScale: 100,
  },
  // The bank's own values of everything but the words width and the pictures, copied at load.
  'Commercial Bank': pick(ownLayouts['Commercial Bank'], [
    'chequeFont', 'fontSize', 'dateLeft', 'dateTop', 'dateSpace', 'dateJump', 'payLeft', 'payTop', 'numLeft', 'numTop',
    'line1Left', 'line1Top', 'line2Left', 'line2Top', 'line3Left', 'line3Top', 'crossLeft', 'crossTop', 'acLeft', 'acTop',
    'combLeft', 'combTop', 'cutLeft', 'cutTop',
  ]),
};

// Stand-ins for pictures that a structured layout does not place.
const pictureDefaults: Record<string, number> = {
  logoLeft: 10,
  logoTop: 10,
  logoScale: 100,
  stampLeft: 100,
  stampTop: 45,
  stampScale: 100,
  sigLeft: 130,
  sigTop: 50,
  sigScale: 100,
};

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

/** True when a stored layout is in the flat form (it has a `dateLeft` member). */
export const isFlatLayout = (layout: unknown): layout is BankLayout => isObject(layout) && 'dateLeft' in layout;

/** The flat form of a stored layout of either form; a flat layout comes back as the same object. */
export function toFlatLayout(layout: BankLayout | EditorLayout | null | undefined): BankLayout {
  if (!isObject(layout)) return {};
  if (isFlatLayout(layout)) return layout;
  const editor = layout as EditorLayout;
  const flat: Record<string, unknown> = {
    chequeFont: editor.chequeFont || 'Inter',
    fontSize: editor.globalFontSize?.size,
    dateSpace: editor.dateSpacing?.space,
    dateJump: editor.dateSpacing?.jump,
    wordsLineWidth: editor.wordsLineWidth,
  };
  for (const { key, left, top, scale } of layoutElements) {
    const element = editor[key] as EditorPicture | undefined;
    flat[left] = element?.x ?? pictureDefaults[left];
    flat[top] = element?.y ?? pictureDefaults[top];
    if (scale) flat[scale] = element?.size ?? pictureDefaults[scale];
  }
  return flat as BankLayout;
}

/** The pictures of the company's branding, as far as the cheque uses them. */
export interface BrandingPictures {
  logo?: { file?: string | null } | null;
  seal?: { file?: string | null } | null;
  signature?: { file?: string | null } | null;
}

/** The layout a bank with a saved layout is drawn and printed with. */
export function effectiveBankLayout(
  bank: string,
  savedLayout?: BankLayout | EditorLayout | null,
  branding?: BrandingPictures | null,
): BankLayout {
  const saved: Record<string, unknown> = {};
  for (const [field, value] of Object.entries(toFlatLayout(savedLayout))) {
    if (value === undefined || value === null || Number.isNaN(value)) continue;
    saved[field] = value;
  }
  const result: BankLayout = { ...builtInLayoutFor(bank) };
  if (Object.prototype.hasOwnProperty.call(bankLayoutExtras, bank)) Object.assign(result, bankLayoutExtras[bank]);
  Object.assign(result, saved);
  if (branding?.logo?.file) result.logoImage = branding.logo.file;
  if (branding?.seal?.file) result.stampImage = branding.seal.file;
  if (branding?.signature?.file) result.sigImage = branding.signature.file;
  return result;
}
