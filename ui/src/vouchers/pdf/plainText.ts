// Plain text (printable ASCII) in the document's Helvetica, written straight into the page:
// the library's text() runs its option handling and its Arabic and bidi passes on every call,
// which was most of a long report's time. Widths come from the library's own metrics, summed
// the way it sums them, so a text is measured, cut and aligned exactly as text() would.
import type { jsPDF } from 'jspdf';
import { fitWith } from './text';

export const isPlain = (text: string) => /^[\x20-\x7e]*$/.test(text);

interface FontMetrics {
  id: string;
  widths: Float64Array;
  kerning: (Record<number, number> | undefined)[];
  // No plain text is wider per character than this (for a quick "fits" without measuring).
  widest: number;
}

interface LibraryFont {
  id: string;
  metadata: { Unicode: { widths: Record<number, number> & { fof?: number }; kerning: Record<number, Record<number, number>> & { fof?: number } } };
}

// What the library's typings leave out of its internals.
interface Internals {
  write(op: string): void;
  getFont(name: string, style: string): LibraryFont;
}

function metricsOf(font: LibraryFont): FontMetrics {
  const { widths, kerning } = font.metadata.Unicode;
  const wof = widths.fof ?? 1;
  const kof = kerning.fof ?? 1;
  const fallback = widths[0] || wof;
  const w = new Float64Array(128);
  const k: FontMetrics['kerning'] = [];
  let widest = 0;
  let gain = 0;
  for (let c = 0; c < 128; c++) {
    w[c] = (widths[c] || fallback) / wof;
    if (c >= 0x20 && c <= 0x7e) widest = Math.max(widest, w[c]);
    const pairs = kerning[c];
    if (pairs && typeof pairs === 'object') {
      const scaled: Record<number, number> = {};
      for (const [prior, v] of Object.entries(pairs))
        if (!isNaN(parseInt(String(v), 10))) {
          scaled[+prior] = v / kof;
          gain = Math.max(gain, v / kof);
        }
      k[c] = scaled;
    }
  }
  return { id: font.id, widths: w, kerning: k, widest: widest + gain };
}

// A thousandth of a point, written as short as it goes ("12.5", "3").
const fmt = (n: number) => String(Math.round(n * 1000) / 1000 || 0);

const escape = (s: string) => (/[\\()]/.test(s) ? s.replace(/[\\()]/g, '\\$&') : s);

export type PlainAlign = 'left' | 'center' | 'right';

// One writer per document. `use` sets the face, size and colour of what follows (and sets
// them on the document too, so the library's own calls in between agree); `text` queues a
// text, `flush` writes the queued texts in one text object.
export class PlainWriter {
  private readonly doc: jsPDF;
  private readonly internals: Internals;
  private readonly k: number;
  private readonly pageHeight: number;
  private readonly faces = new Map<string, FontMetrics>();
  private face!: FontMetrics;
  private size = 0;
  private color = '0 g';
  private queued: string[] = [];
  private readonly fits = new Map<string, string>();

  constructor(doc: jsPDF) {
    this.doc = doc;
    this.internals = doc.internal as unknown as Internals;
    this.k = doc.internal.scaleFactor;
    this.pageHeight = doc.internal.pageSize.getHeight();
  }

  use(style: 'normal' | 'bold', size: number, rgb: readonly [number, number, number] = [0, 0, 0]) {
    this.doc.setFont('helvetica', style);
    this.doc.setFontSize(size);
    this.doc.setTextColor(rgb[0], rgb[1], rgb[2]);
    let face = this.faces.get(style);
    if (!face) {
      face = metricsOf(this.internals.getFont('helvetica', style));
      this.faces.set(style, face);
    }
    if (this.queued.length && (face !== this.face || size !== this.size)) this.queued.push(`/${face.id} ${fmt(size)} Tf`);
    this.face = face;
    this.size = size;
    const [r, g, b] = rgb;
    const color = r === g && g === b ? `${fmt(r / 255)} g` : `${fmt(r / 255)} ${fmt(g / 255)} ${fmt(b / 255)} rg`;
    if (this.queued.length && color !== this.color) this.queued.push(color);
    this.color = color;
  }

  // Width in mm of a plain text in the current face and size.
  width(text: string): number {
    const { widths, kerning } = this.face;
    let sum = 0;
    let prior = 0;
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      const pair = kerning[c]?.[prior];
      sum += widths[c] + (pair ?? 0);
      prior = c;
    }
    return (sum * this.size) / this.k;
  }

  // What fitTextWidth answers for a plain text; names repeat down a register, so each is cut once.
  fit(text: string, maxWidth: number): string {
    if ((text.length * this.face.widest * this.size) / this.k <= maxWidth) return text;
    const key = `${this.face.id} ${this.size} ${maxWidth} ${text}`;
    let fitted = this.fits.get(key);
    if (fitted === undefined) {
      fitted = fitWith((t) => this.width(t), text, maxWidth);
      this.fits.set(key, fitted);
    }
    return fitted;
  }

  // An outlined box with vertical lines across it, in the document's line width and colour.
  grid(x: number, y: number, w: number, h: number, columns: readonly number[]) {
    const k = this.k;
    const top = fmt((this.pageHeight - y) * k);
    const bottom = fmt((this.pageHeight - y - h) * k);
    let ops = `${fmt(x * k)} ${top} ${fmt(w * k)} ${fmt(-h * k)} re`;
    for (const cx of columns) ops += `\n${fmt(cx * k)} ${top} m ${fmt(cx * k)} ${bottom} l`;
    this.internals.write(`${ops}\nS`);
  }

  text(text: string, x: number, y: number, align: PlainAlign = 'left') {
    if (align !== 'left') {
      const w = this.width(text);
      x -= align === 'right' ? w : w / 2;
    }
    if (!this.queued.length) this.queued.push(`/${this.face.id} ${fmt(this.size)} Tf`, this.color);
    this.queued.push(`1 0 0 1 ${fmt(x * this.k)} ${fmt((this.pageHeight - y) * this.k)} Tm (${escape(text)}) Tj`);
  }

  flush() {
    if (!this.queued.length) return;
    // Inside q/Q: the colour set here must not become the fill of what the library draws next.
    this.internals.write(`q BT\n${this.queued.join('\n')}\nET Q`);
    this.queued = [];
  }
}
