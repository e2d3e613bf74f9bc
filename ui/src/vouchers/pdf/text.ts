// Text on a PDF page in mixed scripts: each run in its font, widths measured the same way, and
// the longest start of a text that fits a column.
import type { jsPDF } from 'jspdf';
import { hasScriptFont, scriptFamily, scriptRuns, visualOrder } from './scriptFonts';

function withRunFont<T>(doc: jsPDF, script: ReturnType<typeof scriptRuns>[number]['script'], body: () => T): T {
  if (script === 'latin' || !hasScriptFont(doc, script)) return body();
  const { fontName, fontStyle } = doc.getFont();
  doc.setFont(scriptFamily(script), 'normal');
  try {
    return body();
  } finally {
    doc.setFont(fontName, fontStyle);
  }
}

// A run as it is drawn: Sinhala and Tamil in the order of their glyphs.
const drawn = (run: ReturnType<typeof scriptRuns>[number]) => (run.script === 'latin' ? run.text : visualOrder(run.text));

export function textWidth(doc: jsPDF, text: string): number {
  let width = 0;
  for (const run of scriptRuns(text)) width += withRunFont(doc, run.script, () => doc.getTextWidth(drawn(run)));
  return width;
}

// The library writes page operators this way; its typings leave it out.
const writeOperator = (doc: jsPDF, op: string) => (doc.internal as unknown as { write(op: string): void }).write(op);

// Text extraction (search, copy) reads the run as it was typed, not in the drawn order.
function utf16Hex(text: string): string {
  let hex = 'FEFF';
  for (let i = 0; i < text.length; i++) hex += text.charCodeAt(i).toString(16).padStart(4, '0').toUpperCase();
  return hex;
}

export type Align = 'left' | 'center' | 'right';

// Writes `text` with its baseline at y; x is its left edge, centre or right edge.
export function writeText(doc: jsPDF, text: string, x: number, y: number, align: Align = 'left') {
  const runs = scriptRuns(text);
  if (runs.length <= 1 && (runs[0]?.script ?? 'latin') === 'latin') {
    doc.text(text, x, y, align === 'left' ? undefined : { align });
    return;
  }
  const total = textWidth(doc, text);
  let at = align === 'left' ? x : align === 'center' ? x - total / 2 : x - total;
  for (const run of runs) {
    withRunFont(doc, run.script, () => {
      const shown = drawn(run);
      const marked = shown !== run.text;
      if (marked) writeOperator(doc, `/Span <</ActualText <${utf16Hex(run.text)}>>> BDC`);
      doc.text(shown, at, y);
      if (marked) writeOperator(doc, 'EMC');
      at += doc.getTextWidth(shown);
    });
  }
}

// The longest start of `s` that fits in `maxWidth` mm with "..." after it, by `measure`.
export function fitWith(measure: (text: string) => number, s: string, maxWidth: number): string {
  if (measure(s) <= maxWidth) return s;
  const chars = [...s];
  const cut = (n: number) => `${chars.slice(0, n).join('').trimEnd()}...`;
  let lo = 0;
  let hi = chars.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (measure(cut(mid)) <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  return cut(lo);
}

// The longest start of `text` that fits in `maxWidth` mm with "..." after it.
export function fitTextWidth(doc: jsPDF, text: unknown, maxWidth: number): string {
  const s = typeof text === 'string' ? text : text == null ? '' : String(text);
  return fitWith((t) => textWidth(doc, t), s, maxWidth);
}
