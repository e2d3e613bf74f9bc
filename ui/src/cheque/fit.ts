// Whether a cheque's texts fit on its leaf. The canvas draws with these answers and the print
// flow refuses with them, so what the preview shows is what prints, and nothing that would run
// off the leaf or over another printed item is ever recorded.
import { amountFigures } from './amount';
import { chequeFontStack, chequeWordsText, layoutNumber, pointSize, splitWordsIntoLines, wordsSizing } from './chequeText';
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

/** Width in mm of a text at a size, in the layout's font, with letter spacing after every character. */
export function textWidthMm(text: string, sizePt: number, layout: BankLayout, letterSpacingPx: number): number {
  const px = measurer(text, `400 ${sizePt}pt ${chequeFontStack(layout.chequeFont)}`) + [...text].length * letterSpacingPx;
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

interface Box {
  left: number;
  top: number;
  height: number;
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
  if (form.amount && amountFigures(form.amount)) boxes.push({ left: mm(layout.numLeft, 120), top: mm(layout.numTop, 37), height: baseSize * MM_PER_PT });
  if (form.date) boxes.push({ left: mm(layout.dateLeft, 120), top: mm(layout.dateTop, 7), height: pointSize(layout.dateFontSize) * MM_PER_PT });
  if (form.cutBearer) boxes.push({ left: mm(layout.cutLeft, 137), top: mm(layout.cutTop, 26), height: BEARER_CUT_HEIGHT_MM });
  if (form.accountPayee) boxes.push({ left: mm(layout.acLeft, 70), top: mm(layout.acTop, 8), height: AC_STAMP_HEIGHT_MM });
  const notes = (form.notNegotiable ? 1 : 0) + (form.validDays ? 1 : 0);
  if (notes > 0) boxes.push({ left: mm(layout.combLeft, 60), top: mm(layout.combTop, 60), height: notes * NOTE_LINE_HEIGHT_MM + 7 * MM_PER_PX });
  const text = chequeWordsText(form.words);
  const sizing = wordsSizing(text.length);
  splitWordsIntoLines(text, sizing.budget).forEach((line, i) => {
    if (line === '') return;
    boxes.push({
      left: mm(layout[`line${i + 1}Left` as keyof BankLayout], 20),
      top: mm(layout[`line${i + 1}Top` as keyof BankLayout], [30, 38, 45][i]),
      height: (baseSize - sizing.reduction) * MM_PER_PT * 1.25,
    });
  });
  return boxes;
}

/** The room in mm to the right of the payee's start before the leaf's edge or another item. */
export function payeeRoomMm(form: FitForm, layout: BankLayout): number {
  const baseSize = pointSize(layout.fontSize);
  const left = layoutNumber(layout.payLeft, 20);
  const top = layoutNumber(layout.payTop, 21);
  const bottom = top + baseSize * MM_PER_PT * 1.25;
  let right = LEAF_WIDTH_MM - EDGE_MARGIN_MM;
  for (const box of itemsOnLeaf(form, layout, baseSize)) {
    const overlaps = box.top < bottom && box.top + box.height > top;
    if (overlaps && box.left > left) right = Math.min(right, box.left - ITEM_GAP_MM);
  }
  return right - left;
}

export interface PayeeFit {
  /** The size the payee is drawn at. */
  sizePt: number;
  /** False when even the smallest size runs past the leaf's edge or into another item. */
  fits: boolean;
}

/** The payee at the layout's size when it fits, else shrunk in steps down to the readable minimum. */
export function fitPayee(form: FitForm, layout: BankLayout): PayeeFit {
  const baseSize = pointSize(layout.fontSize);
  const payee = form.payee ?? '';
  if (!payee) return { sizePt: baseSize, fits: true };
  const room = payeeRoomMm(form, layout);
  const floor = Math.min(MIN_PAYEE_PT, baseSize);
  for (let size = baseSize; size >= floor - 1e-9; size -= PAYEE_STEP_PT) {
    const rounded = Math.round(size * 100) / 100;
    if (textWidthMm(payee, rounded, layout, PAYEE_LETTER_SPACING_PX) <= room) return { sizePt: rounded, fits: true };
  }
  return { sizePt: floor, fits: false };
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
