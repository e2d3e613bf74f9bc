// Sinhala and Tamil set as they are written: an OpenType shaper (pure JavaScript, so it runs
// under the page's script policy and inside a worker) turns a run into the font's glyphs and
// their positions. Nothing here touches the DOM; the font arrives as TrueType bytes.
import type { Font } from 'fontkit';

export interface ShapedRun {
  glyphs: number[];
  // Per glyph, in font units: advance and the offset from the pen.
  advances: number[];
  dx: number[];
  dy: number[];
  // Per glyph, the first character it stands for (joiners aside), or -1.
  chars: number[];
  // The whole run's advance, in font units.
  advance: number;
}

// Runs repeat across thousands of rows; shapes are kept per text up to this many.
const CACHE_LIMIT = 20_000;

export class Shaper {
  readonly unitsPerEm: number;
  private readonly cache = new Map<string, ShapedRun>();

  constructor(private readonly font: Font) {
    this.unitsPerEm = font.unitsPerEm;
  }

  shape(text: string): ShapedRun {
    let run = this.cache.get(text);
    if (run) return run;
    const laid = this.font.layout(text);
    run = { glyphs: [], advances: [], dx: [], dy: [], chars: [], advance: 0 };
    laid.glyphs.forEach((g, i) => {
      const p = laid.positions[i];
      run!.glyphs.push(g.id);
      run!.advances.push(p.xAdvance);
      run!.dx.push(p.xOffset);
      run!.dy.push(p.yOffset);
      run!.chars.push(g.codePoints.find((c) => c !== 0x200d && c !== 0x200c) ?? -1);
      run!.advance += p.xAdvance;
    });
    if (this.cache.size >= CACHE_LIMIT) this.cache.clear();
    this.cache.set(text, run);
    return run;
  }
}

export async function createShaper(ttf: Uint8Array): Promise<Shaper> {
  const fontkit = await import('fontkit');
  return new Shaper(fontkit.create(ttf));
}

const isJoiner = (c: string) => c === '\u200d' || c === '\u200c';
const MARK = /\p{M}/u;

// Where a text may be cut without breaking a written letter: never before a vowel sign, virama
// or other mark, nor next to a joiner (ZWJ builds the conjuncts). Lists the allowed lengths in
// UTF-16 units, 0 and the whole length included.
export function cutPoints(text: string): number[] {
  const points = [0];
  let at = 0;
  let prev = '';
  for (const ch of text) {
    if (at > 0 && !MARK.test(ch) && !isJoiner(ch) && !isJoiner(prev)) points.push(at);
    at += ch.length;
    prev = ch;
  }
  if (text.length > 0) points.push(text.length);
  return points;
}

// The longest start of `text` of at most `max` UTF-16 units that ends where a cut is allowed.
export function cutAt(text: string, max: number): string {
  if (text.length <= max) return text;
  const points = cutPoints(text);
  let best = 0;
  for (const p of points) if (p <= max) best = p;
  return text.slice(0, best);
}
