// Whether a cheque's texts fit on its leaf. The canvas draws with these answers and the print
// flow refuses with them, so what the preview shows is what prints, and nothing that would run
// off the leaf or over another printed item is ever recorded.
import { amountFigures } from './amount';
import { chequeFontStack, chequeWordsText, dateBoxes, layoutNumber, pointSize, splitWordsIntoLines, wordsSizing } from './chequeText';
import type { ChequeCanvasForm } from './ChequeCanvas';
import type { BankLayout } from './layouts';

export const LEAF_WIDTH_MM = 178;
/** Nothing is printed closer than this to the leaf's right edge. */
export const EDGE_MARGIN_MM = 2;
/** Room kept between the payee and the next printed item on its line. */
export const ITEM_GAP_MM = 1;
/** The smallest type a payee is shrunk to; below it a clerk can no longer read it on the leaf. */
export const MIN_PAYEE_PT = 8;
export const PAYEE_STEP_PT = 0.25;

const MM_PER_PX = 25.4 / 96;
const MM_PER_PT = 25.4 / 72;
export const PAYEE_LETTER_SPACING_PX = 0.2;
export const FIGURES_LETTER_SPACING_PX = 0.4;

/** Width in CSS px of a text set in a CSS font (`font` shorthand), before letter spacing. */
export type TextMeasurer = (text: string, font: string) => number;

let context: CanvasRenderingContext2D | null | undefined;

function canvasMeasure(text: string, font: string): number {
  if (context === undefined) context = document.createElement('canvas').getContext('2d');
  if (!context) return 0;
  context.font = font;
  return context.measureText(text).width;
}

let measurer: TextMeasurer = canvasMeasure;

/** Tests run where nothing is laid out; they give a measurer of their own. */
export function setTextMeasurer(next: TextMeasurer | null): void {
  measurer = next ?? canvasMeasure;
}

/**
 * How far a text reaches above and below its baseline in CSS px: the font's own ascent and
 * descent (which place the baseline in the line box) and the text's glyphs (where ink lands).
 */
export interface TextExtent {
  fontAscent: number;
  fontDescent: number;
  ascent: number;
  descent: number;
}
export type TextExtentMeasurer = (text: string, font: string) => TextExtent;

// Without measurements the whole content area counts as ink.
function canvasExtent(text: string, font: string): TextExtent {
  if (context === undefined) context = document.createElement('canvas').getContext('2d');
  const size = Number(/([\d.]+)pt/.exec(font)?.[1] ?? 12) / 0.75;
  const fallback = { fontAscent: 0.97 * size, fontDescent: 0.25 * size, ascent: 0.97 * size, descent: 0.25 * size };
  if (!context) return fallback;
  context.font = font;
  const m = context.measureText(text);
  const known = (v: number | undefined, or: number) => (typeof v === 'number' && Number.isFinite(v) ? v : or);
  return {
    fontAscent: known(m.fontBoundingBoxAscent, fallback.fontAscent),
    fontDescent: known(m.fontBoundingBoxDescent, fallback.fontDescent),
    ascent: known(m.actualBoundingBoxAscent, fallback.ascent),
    descent: known(m.actualBoundingBoxDescent, fallback.descent),
  };
}

let extentMeasurer: TextExtentMeasurer = canvasExtent;

export function setTextExtentMeasurer(next: TextExtentMeasurer | null): void {
  extentMeasurer = next ?? canvasExtent;
}

const fontAt = (sizePt: number, layout: BankLayout) => `400 ${sizePt}pt ${chequeFontStack(layout.chequeFont)}`;

/** Top and bottom in mm of a text's glyphs, for a text element at `top` with that line height. */
function glyphBandMm(text: string, sizePt: number, layout: BankLayout, top: number, lineHeight: number): { top: number; bottom: number } {
  const e = extentMeasurer(text, fontAt(sizePt, layout));
  const linePx = (sizePt / 0.75) * lineHeight;
  const baseline = top + ((linePx - e.fontAscent - e.fontDescent) / 2 + e.fontAscent) * MM_PER_PX;
  return { top: baseline - e.ascent * MM_PER_PX, bottom: baseline + e.descent * MM_PER_PX };
}

/** Width in mm of a text at a size, in the layout's font, with letter spacing after every character. */
export function textWidthMm(text: string, sizePt: number, layout: BankLayout, letterSpacingPx: number): number {
  const px = measurer(text, fontAt(sizePt, layout)) + [...text].length * letterSpacingPx;
  return px * MM_PER_PX;
}

/** What else is printed on the leaf, as the print flow and the canvas know it. */
export interface FitForm {
  payee?: string;
  amount?: string;
  /** The amount in words as `amountToWords` gives it, or empty. */
  words?: string;
  /** Empty for a cheque without date. */
  date?: string;
  cutBearer?: boolean;
  accountPayee?: boolean;
  notNegotiable?: boolean;
  /** Empty when the valid-days note is off. */
  validDays?: string;
}

/** The printed items a payee can run into. */
export type LeafItem = 'words' | 'figures' | 'date' | 'bearerCut' | 'acPayee' | 'notes';

/** The items a refusal names: the bearer cut ends the payee line itself, so reaching it is being too long. */
export type BlockingItem = Exclude<LeafItem, 'bearerCut'>;

/** Each item's name in the translation tables. */
export const leafItemKeys: Record<BlockingItem, string> = {
  words: 'fitItemWords',
  figures: 'fitItemFigures',
  date: 'fitItemDate',
  acPayee: 'fitItemAcPayee',
  notes: 'fitItemNotes',
};

interface Box {
  item: LeafItem;
  left: number;
  top: number;
  bottom: number;
  // Texts count with their glyphs; the marks (cut, stamp, notes) with the area they cover.
  text: boolean;
}

const BEARER_CUT_HEIGHT_MM = 11 * MM_PER_PX;
// 11 px text, 2 px padding above and below, 1.5 px rules.
const AC_STAMP_HEIGHT_MM = (11 + 4 + 3) * MM_PER_PX;
const NOTE_LINE_HEIGHT_MM = 12 * MM_PER_PX;

// Everything the leaf prints that a payee could run into (the crossing and the pictures are
// drawn over the texts on purpose and do not count).
function itemsOnLeaf(form: FitForm, layout: BankLayout, baseSize: number): Box[] {
  const mm = layoutNumber;
  const boxes: Box[] = [];
  const textBox = (item: LeafItem, text: string, sizePt: number, left: number, top: number, lineHeight: number): Box => ({
    item,
    left,
    ...glyphBandMm(text, sizePt, layout, top, lineHeight),
    text: true,
  });
  const markBox = (item: LeafItem, left: number, top: number, height: number): Box => ({ item, left, top, bottom: top + height, text: false });
  const figures = form.amount ? amountFigures(form.amount) : '';
  if (figures) boxes.push(textBox('figures', figures, baseSize, mm(layout.numLeft, 120), mm(layout.numTop, 37), 1));
  const digits = dateBoxes(form.date, false).join('');
  if (digits) boxes.push(textBox('date', digits, pointSize(layout.dateFontSize), mm(layout.dateLeft, 120), mm(layout.dateTop, 7), 1));
  if (form.cutBearer) boxes.push(markBox('bearerCut', mm(layout.cutLeft, 137), mm(layout.cutTop, 26), BEARER_CUT_HEIGHT_MM));
  if (form.accountPayee) boxes.push(markBox('acPayee', mm(layout.acLeft, 70), mm(layout.acTop, 8), AC_STAMP_HEIGHT_MM));
  const notes = (form.notNegotiable ? 1 : 0) + (form.validDays ? 1 : 0);
  if (notes > 0) boxes.push(markBox('notes', mm(layout.combLeft, 60), mm(layout.combTop, 60), notes * NOTE_LINE_HEIGHT_MM + 7 * MM_PER_PX));
  const text = chequeWordsText(form.words);
  const sizing = wordsSizing(text.length);
  splitWordsIntoLines(text, sizing.budget).forEach((line, i) => {
    if (line === '') return;
    const left = mm(layout[`line${i + 1}Left` as keyof BankLayout], 20);
    const top = mm(layout[`line${i + 1}Top` as keyof BankLayout], [30, 38, 45][i]);
    boxes.push(textBox('words', line, baseSize - sizing.reduction, left, top, 1.25));
  });
  return boxes;
}

export interface PayeeRoom {
  /** The room in mm to the right of the payee's start. */
  room: number;
  /** The item that ends it, or null for the leaf's edge. */
  limit: LeafItem | null;
}

// The payee's room at one size: a shrunk payee is moved down by what it lost, so its glyphs
// sit elsewhere than at the layout's size.
function roomAt(payee: string, sizePt: number, boxes: readonly Box[], layout: BankLayout): PayeeRoom {
  const baseSize = pointSize(layout.fontSize);
  const left = layoutNumber(layout.payLeft, 20);
  const top = layoutNumber(layout.payTop, 21);
  const glyphs = glyphBandMm(payee, sizePt, layout, top + (baseSize - sizePt) * MM_PER_PT, 1.25);
  const line = { top, bottom: top + baseSize * MM_PER_PT * 1.25 };
  let right = LEAF_WIDTH_MM - EDGE_MARGIN_MM;
  let limit: LeafItem | null = null;
  for (const box of boxes) {
    const own = box.text ? glyphs : line;
    if (box.top < own.bottom && box.bottom > own.top && box.left > left && box.left - ITEM_GAP_MM < right) {
      right = box.left - ITEM_GAP_MM;
      limit = box.item;
    }
  }
  return { room: right - left, limit };
}

/** The room to the right of the payee's start at the layout's size, and what ends it. */
export function payeeRoom(form: FitForm, layout: BankLayout): PayeeRoom {
  const baseSize = pointSize(layout.fontSize);
  return roomAt(form.payee ?? '', baseSize, itemsOnLeaf(form, layout, baseSize), layout);
}

/** The room in mm to the right of the payee's start before the leaf's edge or another item. */
export function payeeRoomMm(form: FitForm, layout: BankLayout): number {
  return payeeRoom(form, layout).room;
}

export interface PayeeFit {
  /** The size the payee is drawn at. */
  sizePt: number;
  /** False when even the smallest size runs past the leaf's edge or into another item. */
  fits: boolean;
  /** The item a payee that does not fit runs into; null when it fits or is just too long. */
  runsInto: BlockingItem | null;
}

/** The payee at the layout's size when it fits, else shrunk in steps down to the readable minimum. */
export function fitPayee(form: FitForm, layout: BankLayout): PayeeFit {
  const baseSize = pointSize(layout.fontSize);
  const payee = form.payee ?? '';
  if (!payee) return { sizePt: baseSize, fits: true, runsInto: null };
  const boxes = itemsOnLeaf(form, layout, baseSize);
  const floor = Math.min(MIN_PAYEE_PT, baseSize);
  let last: PayeeRoom = { room: 0, limit: null };
  for (let size = baseSize; size >= floor - 1e-9; size -= PAYEE_STEP_PT) {
    const rounded = Math.round(size * 100) / 100;
    last = roomAt(payee, rounded, boxes, layout);
    if (textWidthMm(payee, rounded, layout, PAYEE_LETTER_SPACING_PX) <= last.room) return { sizePt: rounded, fits: true, runsInto: null };
  }
  return { sizePt: floor, fits: false, runsInto: last.limit === 'bearerCut' ? null : last.limit };
}

/** The item a payee of this text would run into at the layout's own size, if any. */
export function payeeRunsInto(form: FitForm, layout: BankLayout): BlockingItem | null {
  const { room, limit } = payeeRoom(form, layout);
  if (limit === null || limit === 'bearerCut') return null;
  return textWidthMm(form.payee ?? '', pointSize(layout.fontSize), layout, PAYEE_LETTER_SPACING_PX) > room ? limit : null;
}

/** False when the words need more than three lines or the figures run past the amount box. */
export function amountFits(amount: string, words: string, layout: BankLayout): boolean {
  const text = chequeWordsText(words);
  const { budget } = wordsSizing(text.length);
  const lines = splitWordsIntoLines(text, budget);
  if (lines[2].length > budget) return false;
  const figures = amountFigures(amount);
  if (!figures) return true;
  const baseSize = pointSize(layout.fontSize);
  const right = layoutNumber(layout.numLeft, 120) + textWidthMm(figures, baseSize, layout, FIGURES_LETTER_SPACING_PX);
  return right <= LEAF_WIDTH_MM - EDGE_MARGIN_MM;
}

/** The printed items of a canvas form, with the alternative names of its switches folded in. */
export function fitFormOf(form: ChequeCanvasForm, words: string): FitForm {
  return {
    payee: form.payee,
    amount: form.amount,
    words,
    date: form.date,
    cutBearer: form.cutBearer,
    accountPayee: Boolean(form.accountPayee || form.acPayeeCheck),
    notNegotiable: Boolean(form.notNegotiable || form.notNegCheck),
    validDays: form.validDays || form.validDaysInput || '',
  };
}
