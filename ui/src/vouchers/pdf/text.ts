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

interface FontInternals {
  getFont(name: string, style: string): EmbeddedFont;
}

// The shaper and the embedded font of a Sinhala or Tamil run; null for a run in the document's
// own font (Latin, or a script whose font the document was not given).
function shapedFont(doc: jsPDF, run: Run): { shaper: Shaper; font: () => EmbeddedFont } | null {
  if (run.script === 'latin' || !hasScriptFont(doc, run.script)) return null;
  const family = scriptFamily(run.script);
  return { shaper: shaperOf(run.script), font: () => (doc.internal as unknown as FontInternals).getFont(family, 'normal') };
}

const shapedWidth = (doc: jsPDF, shaper: Shaper, shaped: ShapedRun) => (shaped.advance / shaper.unitsPerEm) * doc.getFontSize() * MM_PER_PT;

function runWidth(doc: jsPDF, run: Run): number {
  const shaping = shapedFont(doc, run);
  return shaping ? shapedWidth(doc, shaping.shaper, shaping.shaper.shape(run.text)) : doc.getTextWidth(run.text);
}

// Names repeat down a register: each mixed text is split, measured and fitted once per
// document, face and size.
interface Laid {
  runs: Run[];
  widths: number[];
  width: number;
}
const laidIn = new WeakMap<jsPDF, Map<string, Laid>>();
const fittedIn = new WeakMap<jsPDF, Map<string, string>>();
const memo = <T>(store: WeakMap<jsPDF, Map<string, T>>, doc: jsPDF, key: string, make: () => T): T => {
  let m = store.get(doc);
  if (!m) store.set(doc, (m = new Map()));
  let v = m.get(key);
  if (v === undefined) m.set(key, (v = make()));
  return v;
};
const faceKey = (doc: jsPDF) => `${doc.getFont().id} ${doc.getFontSize()}`;

function laidOut(doc: jsPDF, text: string): Laid {
  return memo(laidIn, doc, `${faceKey(doc)} ${text}`, () => {
    const runs = scriptRuns(text);
    const widths = runs.map((run) => runWidth(doc, run));
    return { runs, widths, width: widths.reduce((a, b) => a + b, 0) };
  });
}

export const textWidth = (doc: jsPDF, text: string): number => laidOut(doc, text).width;

// The library writes page operators this way; its typings leave it out.
const writeOperator = (doc: jsPDF, op: string) => (doc.internal as unknown as { write(op: string): void }).write(op);

// Text extraction (search, copy) reads the run as it was typed, not the glyphs.
function utf16Hex(text: string): string {
  let hex = 'FEFF';
  for (let i = 0; i < text.length; i++) hex += text.charCodeAt(i).toString(16).padStart(4, '0').toUpperCase();
  return hex;
}

const num = (n: number) => String(Math.round(n * 1000) / 1000);

// Per embedded font of a document: the advance of each glyph drawn so far as its width table
// gives it (thousandths of the size), and the operators of each run drawn so far.
interface Drawn {
  widths: Map<number, number>;
  ops: Map<string, string>;
}
const drawnIn = new WeakMap<EmbeddedFont['metadata'], Drawn>();
function drawnOf(font: EmbeddedFont): Drawn {
  let d = drawnIn.get(font.metadata);
  if (!d) drawnIn.set(font.metadata, (d = { widths: new Map(), ops: new Map() }));
  return d;
}

// A glyph is made known to the font's subset and width table on first use.
function glyphWidth(font: EmbeddedFont, drawn: Drawn, glyph: number, char: number): number {
  let w = drawn.widths.get(glyph);
  if (w === undefined) {
    const meta = font.metadata;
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
    drawn.widths.set(glyph, w);
  }
  return w;
}

// The text operators that draw a shaped run from the current point: glyph ids, each moved
// from where the width table would put it to where the shaper placed it.
function glyphOperators(font: EmbeddedFont, drawn: Drawn, shaper: Shaper, shaped: ShapedRun, sizePt: number): string {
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
    drawnTo = origin + glyphWidth(font, drawn, glyph, shaped.chars[i]);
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

function drawShaped(doc: jsPDF, shaper: Shaper, font: EmbeddedFont, run: Run, x: number, y: number) {
  const k = doc.internal.scaleFactor;
  const size = doc.getFontSize();
  const drawn = drawnOf(font);
  const key = `${size} ${run.text}`;
  let glyphs = drawn.ops.get(key);
  if (glyphs === undefined) {
    glyphs = glyphOperators(font, drawn, shaper, shaper.shape(run.text), size);
    drawn.ops.set(key, glyphs);
  }
  const at = `${num(x * k)} ${num((doc.internal.pageSize.getHeight() - y) * k)} Td`;
  writeOperator(doc, `/Span <</ActualText <${utf16Hex(run.text)}>>> BDC\nBT\n/${font.id} ${num(size)} Tf\n${fillColour(doc)}\n${at}\n${glyphs}ET\nEMC`);
}

export type Align = 'left' | 'center' | 'right';

// Writes `text` with its baseline at y; x is its left edge, centre or right edge.
export function writeText(doc: jsPDF, text: string, x: number, y: number, align: Align = 'left') {
  const runs = scriptRuns(text);
  if (runs.length <= 1 && (runs[0]?.script ?? 'latin') === 'latin') {
    doc.text(text, x, y, align === 'left' ? undefined : { align });
    return;
  }
  const laid = laidOut(doc, text);
  let at = align === 'left' ? x : align === 'center' ? x - laid.width / 2 : x - laid.width;
  laid.runs.forEach((run, i) => {
    const shaping = shapedFont(doc, run);
    if (shaping) drawShaped(doc, shaping.shaper, shaping.font(), run, at, y);
    else doc.text(run.text, at, y);
    at += laid.widths[i];
  });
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
  return memo(fittedIn, doc, `${faceKey(doc)} ${maxWidth} ${s}`, () => fitWith((t) => textWidth(doc, t), s, maxWidth));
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
