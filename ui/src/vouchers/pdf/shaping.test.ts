// @vitest-environment node
// Sinhala and Tamil in the PDF set as HarfBuzz sets them in the same font: each word is drawn
// by the documents' text code, rasterised by poppler, and its ink compared with hb-view's
// rendering of the same word (between blanks: hb-view draws a lone ligature cut short). The
// unshaped rendering (hb-view's fallback shaper: characters in typed order, no substitution or
// positioning) is the control the measure must reject.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import sinhalaWoff from '@fontsource/noto-sans-sinhala/files/noto-sans-sinhala-sinhala-400-normal.woff?url';
import tamilWoff from '@fontsource/noto-sans-tamil/files/noto-sans-tamil-tamil-400-normal.woff?url';
import { newA4, pdfBytes } from './document';
import { readFontsFromDisk, readPdf } from '../../test/pdfProbe';
import { prepareScriptFonts, setFontReader, useScriptFontBytes, woffToTtf } from './scriptFonts';
import { createShaper, cutAt, cutPoints } from './shaping';
import { fitTextWidth, textWidth, writeText } from './text';

const WORDS: [string, 'sinhala' | 'tamil', string][] = [
  ['ශ්‍රී', 'sinhala', 'repaya with ZWJ'],
  ['ක්‍ෂේත්‍ර', 'sinhala', 'conjunct ksha, pre-base vowel, rakaransaya'],
  ['ප්‍රදීප්', 'sinhala', 'rakaransaya, long i, final virama'],
  ['ත්‍ර', 'sinhala', 'rakaransaya'],
  ['ක්‍රම', 'sinhala', 'rakaransaya before a letter'],
  ['ක්‍යා', 'sinhala', 'yansaya'],
  ['විද්‍යාලය', 'sinhala', 'yansaya inside a word'],
  ['පෙරේරා', 'sinhala', 'split vowels'],
  ['කෝ', 'sinhala', 'three-part vowel'],
  ['සුනිල්', 'sinhala', 'vowel signs joined to their letter'],
  ['க்ஷேத்திரம்', 'tamil', 'ligature ksha, pre-base vowel'],
  ['கொழும்பு', 'tamil', 'split vowel o, ligated u'],
  ['கொ', 'tamil', 'split vowel o'],
  ['கோ', 'tamil', 'split vowel oo'],
  ['க்ஷ', 'tamil', 'ligature ksha'],
  ['சென்னை', 'tamil', 'two pre-base vowels'],
  ['ஸ்ரீ', 'tamil', 'shri ligature'],
  ['கௌ', 'tamil', 'split vowel au'],
];
// The issue's own words, which the unshaped rendering visibly gets wrong.
const CONTROL = ['ශ්‍රී', 'ක්‍ෂේත්‍ර', 'ප්‍රදීප්', 'க்ஷேத்திரம்', 'கொழும்பு'];

const SIZE = 40;
const DPI = 144;
// Ink measured the same way as the PDF must agree this closely with HarfBuzz's.
const MAX_ASPECT_ERROR = 0.03;
const MIN_OVERLAP = 0.8;

const uiRoot = path.resolve(fileURLToPath(new URL('.', import.meta.url)), '../../..');
const fontFile = (url: string) => path.join(uiRoot, url.split('?')[0].replace(/^\/@fs/, '').replace(uiRoot, ''));

interface Gray {
  w: number;
  h: number;
  px: Uint8Array;
}

function readPgm(file: string): Gray {
  const buf = readFileSync(file);
  const head = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(buf.subarray(0, 64).toString('latin1'))!;
  const [w, h] = [+head[1], +head[2]];
  return { w, h, px: new Uint8Array(buf.subarray(head[0].length, head[0].length + w * h)) };
}

const rasterise = (pdf: string, out: string, ...opts: string[]) => execFileSync('pdftoppm', ['-gray', '-r', String(DPI), ...opts, pdf, out]);

interface Ink {
  x0: number;
  y0: number;
  w: number;
  h: number;
  at(x: number, y: number): boolean;
}

function inkOf(g: Gray): Ink {
  let [x0, y0, x1, y1] = [g.w, g.h, -1, -1];
  for (let y = 0; y < g.h; y++)
    for (let x = 0; x < g.w; x++)
      if (g.px[y * g.w + x] < 128) {
        x0 = Math.min(x0, x);
        x1 = Math.max(x1, x);
        y0 = Math.min(y0, y);
        y1 = Math.max(y1, y);
      }
  if (x1 < 0) throw new Error('no ink');
  return { x0, y0, w: x1 - x0 + 1, h: y1 - y0 + 1, at: (x, y) => g.px[y * g.w + x] < 128 };
}

// How far apart two inks are: the error of their width-to-height ratios, and the overlap
// (intersection over union) once both are scaled onto one grid.
function compare(a: Ink, b: Ink) {
  const aspect = Math.abs(a.w / a.h / (b.w / b.h) - 1);
  const gw = 200;
  const gh = Math.max(1, Math.round((gw * a.h) / a.w));
  let both = 0;
  let either = 0;
  for (let j = 0; j < gh; j++)
    for (let i = 0; i < gw; i++) {
      const pa = a.at(a.x0 + Math.floor(((i + 0.5) * a.w) / gw), a.y0 + Math.floor(((j + 0.5) * a.h) / gh));
      const pb = b.at(b.x0 + Math.floor(((i + 0.5) * b.w) / gw), b.y0 + Math.floor(((j + 0.5) * b.h) / gh));
      if (pa && pb) both++;
      if (pa || pb) either++;
    }
  return { aspect, overlap: both / either };
}

const close = (m: { aspect: number; overlap: number }) => m.aspect <= MAX_ASPECT_ERROR && m.overlap >= MIN_OVERLAP;

let dir = '';
const ours = new Map<string, Ink>();
const ttf: Record<string, string> = {};

function harfbuzz(word: string, script: string, shaper: 'ot' | 'fallback'): Ink {
  const base = path.join(dir, `hb-${shaper}-${[...word].map((c) => c.codePointAt(0)!.toString(16)).join('-')}`);
  execFileSync('hb-view', [`--shapers=${shaper}`, `--font-size=${SIZE}`, '--margin=20', '--output-format=pdf', `--output-file=${base}.pdf`, ttf[script], ` ${word} `]);
  rasterise(`${base}.pdf`, base, '-singlefile');
  return inkOf(readPgm(`${base}.pgm`));
}

beforeAll(async () => {
  readFontsFromDisk();
  dir = mkdtempSync(path.join(tmpdir(), 'vesk-shape-'));
  for (const [script, url] of [['sinhala', sinhalaWoff], ['tamil', tamilWoff]] as const) {
    ttf[script] = path.join(dir, `${script}.ttf`);
    writeFileSync(ttf[script], await woffToTtf(new Uint8Array(readFileSync(fontFile(url)))));
  }
  // One word a page, drawn by the documents' own text code.
  const doc = await newA4();
  await prepareScriptFonts(doc, WORDS.map(([w]) => w));
  doc.setFontSize(SIZE);
  WORDS.forEach(([word], i) => {
    if (i) doc.addPage();
    writeText(doc, word, 20, 40);
  });
  writeFileSync(path.join(dir, 'ours.pdf'), pdfBytes(doc));
  rasterise(path.join(dir, 'ours.pdf'), path.join(dir, 'ours'));
  const pages = readdirSync(dir).filter((f) => /^ours-\d+\.pgm$/.test(f)).sort();
  WORDS.forEach(([word], i) => ours.set(word, inkOf(readPgm(path.join(dir, pages[i])))));
}, 60_000);

describe('shaped Sinhala and Tamil against HarfBuzz in the same font', () => {
  it.each(WORDS)('%s (%s: %s) has the ink HarfBuzz gives it', (word, script) => {
    const m = compare(ours.get(word)!, harfbuzz(word, script, 'ot'));
    expect(m.aspect, `aspect error ${m.aspect.toFixed(3)}`).toBeLessThanOrEqual(MAX_ASPECT_ERROR);
    expect(m.overlap, `overlap ${m.overlap.toFixed(3)}`).toBeGreaterThanOrEqual(MIN_OVERLAP);
  });

  it.each(CONTROL.map((w) => [w, WORDS.find(([x]) => x === w)![1]]))('the measure rejects %s set without shaping', (word, script) => {
    const m = compare(harfbuzz(word, script, 'fallback'), harfbuzz(word, script, 'ot'));
    expect(close(m), `aspect error ${m.aspect.toFixed(3)}, overlap ${m.overlap.toFixed(3)}`).toBe(false);
  });
});

describe('the shaper', () => {
  const hbShape = (word: string, script: string) =>
    (JSON.parse(execFileSync('hb-shape', ['--output-format=json', '--no-glyph-names', ttf[script], word], { encoding: 'utf8' })) as { g: number; ax: number; dx: number; dy: number }[]).map(
      (g) => [g.g, g.ax, g.dx, g.dy],
    );

  it("gives HarfBuzz's glyphs and positions whatever it shaped before", async () => {
    // Fresh shapers, the words in two orders: a glyph first made by one word's substitution
    // must not change how a later word is read.
    for (const order of [WORDS, [...WORDS].reverse()]) {
      const shapers = { sinhala: await createShaper(readFileSync(ttf.sinhala)), tamil: await createShaper(readFileSync(ttf.tamil)) };
      for (const [word, script] of order) {
        const run = shapers[script].shape(word);
        expect(run.glyphs.map((g, i) => [g, run.advances[i], run.dx[i], run.dy[i]]), word).toEqual(hbShape(word, script));
      }
    }
  });

  it.each([
    ['ශ්‍රී ලංකා', [0, 5, 6, 8, 10]],
    ['ක්‍ෂේත්‍ර', [0, 5, 9]],
    ['கொழும்பு', [0, 2, 4, 6, 8]],
    ['Latin', [0, 1, 2, 3, 4, 5]],
    ['', [0]],
  ])('cuts %s only between written letters', (text, points) => {
    expect(cutPoints(text)).toEqual(points);
  });

  it('keeps the 25-character cut off the middle of a letter', () => {
    expect(cutAt('a'.repeat(30), 25)).toBe('a'.repeat(25));
    // 24 characters, then a conjunct of four: the cut falls before it.
    expect(cutAt(`${'a'.repeat(24)}ක්‍ෂ`, 25)).toBe('a'.repeat(24));
    expect(cutAt('short', 25)).toBe('short');
  });
});

describe('width of shaped text', () => {
  it('is the shaped advance, joiners taking no room, and fitting cuts between letters', async () => {
    const doc = await newA4();
    await prepareScriptFonts(doc, ['ශ්‍රී']);
    doc.setFontSize(10);
    const shaper = await createShaper(readFileSync(ttf.sinhala));
    const mm = (units: number) => (units / shaper.unitsPerEm) * 10 * (25.4 / 72);
    expect(textWidth(doc, 'ශ්‍රී')).toBeCloseTo(mm(shaper.shape('ශ්‍රී').advance), 6);
    // The conjunct is narrower than its letters set side by side.
    expect(textWidth(doc, 'ශ්‍රී')).toBeLessThan(textWidth(doc, 'ශ') + textWidth(doc, '්') + textWidth(doc, 'රී'));
    const name = 'ශ්‍රී ක්‍ෂේත්‍ර ප්‍රදීප් Co';
    const cut = fitTextWidth(doc, name, textWidth(doc, name) - 1);
    expect(cut).toMatch(/\.\.\.$/);
    expect(textWidth(doc, cut)).toBeLessThanOrEqual(textWidth(doc, name) - 1);
    expect(cutPoints(name)).toContain(cut.length - 3);
    // Measured and fitted anew at another size or face, not taken from the first.
    doc.setFontSize(5);
    expect(fitTextWidth(doc, name, textWidth(doc, name))).toBe(name);
    expect(textWidth(doc, 'ශ්‍රී')).toBeCloseTo(mm(shaper.shape('ශ්‍රී').advance) / 2, 6);
    doc.setFont('helvetica', 'bold');
    expect(textWidth(doc, 'Co ශ්‍රී')).toBeGreaterThan((doc.getTextWidth('Co ') + textWidth(doc, 'ශ්‍රී')) * 0.999);
  });

  it('reads back as typed from a document', async () => {
    const doc = await newA4();
    const words = WORDS.map(([w]) => w);
    await prepareScriptFonts(doc, words);
    words.forEach((w, i) => writeText(doc, `${w} Co`, 20, 20 + i * 8));
    const { text } = readPdf(doc);
    for (const w of words) expect(text).toContain(`${w} Co`);
  });
});

describe('fonts handed over as bytes', () => {
  it('shape and draw without being read (as in a worker)', async () => {
    setFontReader(() => Promise.reject(new Error('no reading here')));
    try {
      useScriptFontBytes('sinhala', new Uint8Array(readFileSync(fontFile(sinhalaWoff))));
      useScriptFontBytes('tamil', new Uint8Array(readFileSync(ttf.tamil)));
      const doc = await newA4();
      await prepareScriptFonts(doc, ['ශ්‍රී', 'கொழும்பு']);
      writeText(doc, 'ශ්‍රී கொழும்பு', 20, 20);
      expect(readPdf(doc).text).toContain('ශ්‍රී கொழும்பு');
    } finally {
      readFontsFromDisk();
    }
  });
});
