// Text on a PDF page in mixed scripts: each run in its font, Sinhala and Tamil shaped into the
// font's glyphs, widths measured as drawn, and the longest start of a text that fits a column.
import type { jsPDF } from 'jspdf';
import { hasScriptFont, scriptFamily, scriptRuns, shaperOf, type Run } from './scriptFonts';
import { cutPoints, type ShapedRun, type Shaper } from './shaping';

// What the PDF library keeps of an embedded font; its typings leave it out.
interface EmbeddedFont {
  id: string;
  metadata: {
    Unicode: { widths: (number | number[])[] };
    glyIdsUsed: number[];
    toUnicode: Record<number, number>;
    widthOfGlyph(glyph: number): number;
  };
}

const MM_PER_PT = 25.4 / 72;

function withRunFont<T>(doc: jsPDF, run: Run, body: (shaper: Shaper | null) => T): T {
  if (run.script === 'latin' || !hasScriptFont(doc, run.script)) return body(null);
  const { fontName, fontStyle } = doc.getFont();
  doc.setFont(scriptFamily(run.script), 'normal');
  try {
    return body(shaperOf(run.script));
  } finally {
    doc.setFont(fontName, fontStyle);
  }
}

const shapedWidth = (doc: jsPDF, shaper: Shaper, shaped: ShapedRun) => (shaped.advance / shaper.unitsPerEm) * doc.getFontSize() * MM_PER_PT;

const runWidth = (doc: jsPDF, run: Run) =>
  withRunFont(doc, run, (shaper) => (shaper ? shapedWidth(doc, shaper, shaper.shape(run.text)) : doc.getTextWidth(run.text)));

export function textWidth(doc: jsPDF, text: string): number {
  let width = 0;
  for (const run of scriptRuns(text)) width += runWidth(doc, run);
  return width;
}

// The library writes page operators this way; its typings leave it out.
const writeOperator = (doc: jsPDF, op: string) => (doc.internal as unknown as { write(op: string): void }).write(op);

// Text extraction (search, copy) reads the run as it was typed, not the glyphs.
function utf16Hex(text: string): string {
  let hex = 'FEFF';
  for (let i = 0; i < text.length; i++) hex += text.charCodeAt(i).toString(16).padStart(4, '0').toUpperCase();
  return hex;
}

const num = (n: number) => String(Math.round(n * 1000) / 1000);

// The glyph's advance as the document's width table gives it (thousandths of the size), made
// known to the font's subset and width table on first use.
const knownGlyphs = new WeakMap<EmbeddedFont['metadata'], Map<number, number>>();
function glyphWidth(font: EmbeddedFont, glyph: number, char: number): number {
  const meta = font.metadata;
  let known = knownGlyphs.get(meta);
  if (!known) knownGlyphs.set(meta, (known = new Map()));
  let w = known.get(glyph);
  if (w === undefined) {
    const widths = meta.Unicode.widths;
    const at = widths.indexOf(glyph);
    if (at >= 0 && at % 2 === 0) w = (widths[at + 1] as number[])[0];
    else {
      w = parseInt(String(meta.widthOfGlyph(glyph)), 10);
      widths.push(glyph, [w]);
    }
    meta.glyIdsUsed.push(glyph);
    // A reader that ignores the run's ActualText still finds the glyph's main letter.
    if (char >= 0 && char <= 0xffff && meta.toUnicode[glyph] === undefined) meta.toUnicode[glyph] = char;
    known.set(glyph, w);
  }
  return w;
}

// The text operators that draw a shaped run from the current point: glyph ids, each moved
// from where the width table would put it to where the shaper placed it.
function glyphOperators(font: EmbeddedFont, shaper: Shaper, shaped: ShapedRun, sizePt: number): string {
  const scale = 1000 / shaper.unitsPerEm;
  let ops = '';
  let parts = '';
  let hex = '';
  let rise = 0;
  let drawnTo = 0;
  let pen = 0;
  const flushHex = () => {
    if (hex) parts += `<${hex}>`;
    hex = '';
  };
  const flush = () => {
    flushHex();
    if (parts) ops += `[${parts}] TJ\n`;
    parts = '';
  };
  shaped.glyphs.forEach((glyph, i) => {
    const origin = (pen + shaped.dx[i]) * scale;
    const r = (shaped.dy[i] * scale * sizePt) / 1000;
    if (r !== rise) {
      flush();
      ops += `${num(r)} Ts\n`;
      rise = r;
    }
    const shift = drawnTo - origin;
    if (Math.abs(shift) >= 0.001) {
      flushHex();
      parts += ` ${num(shift)} `;
    }
    hex += glyph.toString(16).padStart(4, '0');
    drawnTo = origin + glyphWidth(font, glyph, shaped.chars[i]);
    pen += shaped.advances[i];
  });
  flush();
  if (rise !== 0) ops += '0 Ts\n';
  return ops;
}

function fillColour(doc: jsPDF): string {
  const hex = doc.getTextColor();
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  if (!m) return '0 g';
  const [r, g, b] = [m[1], m[2], m[3]].map((h) => num(parseInt(h, 16) / 255));
  return `${r} ${g} ${b} rg`;
}

function drawShaped(doc: jsPDF, shaper: Shaper, run: Run, x: number, y: number) {
  const font = doc.getFont() as unknown as EmbeddedFont;
  const k = doc.internal.scaleFactor;
  const size = doc.getFontSize();
  const shaped = shaper.shape(run.text);
  const at = `${num(x * k)} ${num((doc.internal.pageSize.getHeight() - y) * k)} Td`;
  writeOperator(
    doc,
    `/Span <</ActualText <${utf16Hex(run.text)}>>> BDC\nBT\n/${font.id} ${num(size)} Tf\n${fillColour(doc)}\n${at}\n` +
      `${glyphOperators(font, shaper, shaped, size)}ET\nEMC`,
  );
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
    withRunFont(doc, run, (shaper) => {
      if (shaper) drawShaped(doc, shaper, run, at, y);
      else doc.text(run.text, at, y);
    });
    at += runWidth(doc, run);
  }
}

// The longest start of `s` that fits in `maxWidth` mm with "..." after it, by `measure`; a start
// never ends inside a letter that shaping builds from several characters.
export function fitWith(measure: (text: string) => number, s: string, maxWidth: number): string {
  if (measure(s) <= maxWidth) return s;
  const points = cutPoints(s);
  const cut = (n: number) => `${s.slice(0, points[n]).trimEnd()}...`;
  let lo = 0;
  let hi = points.length - 1;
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

// Row numbers, dates and amounts are never cut: one that does not fit `maxWidth` mm is set
// smaller, down to 6 pt; one still too wide then starts earlier, into up to `slack` mm of its
// cell before x (after x when right-aligned), and past that it runs over rather than lose a digit.
export const MIN_CELL_SIZE = 6;

// The size and the shift towards the cell's start (mm) at which a text `width` mm wide at
// `size` is set to keep it whole in `maxWidth` mm with `slack` mm to spare.
export function wholeFit(width: number, maxWidth: number, size: number, slack: number): { size: number; shift: number } {
  if (width <= maxWidth) return { size, shift: 0 };
  const smaller = Math.max(MIN_CELL_SIZE, (size * maxWidth) / width);
  return { size: smaller, shift: Math.min(slack, Math.max(0, (width * smaller) / size - maxWidth)) };
}

export function writeWhole(doc: jsPDF, text: string, x: number, y: number, maxWidth: number, align: 'left' | 'right' = 'left', slack = 0) {
  const size = doc.getFontSize();
  const fit = wholeFit(textWidth(doc, text), maxWidth, size, slack);
  if (fit.size === size) {
    writeText(doc, text, x, y, align);
    return;
  }
  doc.setFontSize(fit.size);
  try {
    writeText(doc, text, align === 'left' ? x - fit.shift : x + fit.shift, y, align);
  } finally {
    doc.setFontSize(size);
  }
}
