// Sinhala and Tamil in a PDF: the document's own Helvetica has no such glyphs, so runs of those
// scripts are written in an embedded font (the page's Noto fonts), and every other run stays
// Helvetica. The fonts come as WOFF; the PDF needs the plain TrueType inside it.
import type { jsPDF } from 'jspdf';
import { createShaper, type Shaper } from './shaping';
import sinhalaWoff from '@fontsource/noto-sans-sinhala/files/noto-sans-sinhala-sinhala-400-normal.woff?url';
import tamilWoff from '@fontsource/noto-sans-tamil/files/noto-sans-tamil-tamil-400-normal.woff?url';

export type Script = 'latin' | 'sinhala' | 'tamil';

const FONTS = {
  sinhala: { family: 'NotoSansSinhala', url: sinhalaWoff },
  tamil: { family: 'NotoSansTamil', url: tamilWoff },
} as const;

// ZWJ and ZWNJ join Sinhala letters and belong to the run around them.
export function scriptOf(ch: string): Script | null {
  const c = ch.codePointAt(0)!;
  if (c >= 0x0d80 && c <= 0x0dff) return 'sinhala';
  if (c >= 0x0b80 && c <= 0x0bff) return 'tamil';
  if (c === 0x200c || c === 0x200d) return null;
  return 'latin';
}

export interface Run {
  script: Script;
  text: string;
}

export function scriptRuns(text: string): Run[] {
  const runs: Run[] = [];
  for (const ch of text) {
    const s = scriptOf(ch) ?? runs[runs.length - 1]?.script ?? 'latin';
    const last = runs[runs.length - 1];
    if (last && last.script === s) last.text += ch;
    else runs.push({ script: s, text: ch });
  }
  return runs;
}

const SCRIPT_CHAR = /[\u0b80-\u0bff\u0d80-\u0dff]/;

export const needsScriptFont = (text: string) => SCRIPT_CHAR.test(text);

async function inflate(bytes: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// WOFF 1.0 -> the TrueType file it wraps: each table inflated when it was compressed, laid out
// again behind a fresh table directory.
export async function woffToTtf(woff: Uint8Array): Promise<Uint8Array> {
  const v = new DataView(woff.buffer, woff.byteOffset, woff.byteLength);
  if (v.getUint32(0) !== 0x774f4646) throw new Error('not a WOFF font');
  const flavor = v.getUint32(4);
  const count = v.getUint16(12);
  const tables: { tag: number; checksum: number; data: Uint8Array }[] = [];
  for (let i = 0; i < count; i++) {
    const at = 44 + i * 20;
    const offset = v.getUint32(at + 4), compLength = v.getUint32(at + 8), origLength = v.getUint32(at + 12);
    const raw = woff.subarray(offset, offset + compLength);
    const data = compLength < origLength ? await inflate(raw) : raw;
    if (data.length !== origLength) throw new Error('damaged WOFF table');
    tables.push({ tag: v.getUint32(at), checksum: v.getUint32(at + 16), data });
  }
  const head = 12 + 16 * count;
  const size = tables.reduce((n, t) => n + ((t.data.length + 3) & ~3), head);
  const out = new Uint8Array(size);
  const o = new DataView(out.buffer);
  let pow = 1;
  while (pow * 2 <= count) pow *= 2;
  o.setUint32(0, flavor);
  o.setUint16(4, count);
  o.setUint16(6, pow * 16);
  o.setUint16(8, Math.log2(pow));
  o.setUint16(10, count * 16 - pow * 16);
  let offset = head;
  tables.forEach((t, i) => {
    o.setUint32(12 + i * 16, t.tag);
    o.setUint32(16 + i * 16, t.checksum);
    o.setUint32(20 + i * 16, offset);
    o.setUint32(24 + i * 16, t.data.length);
    out.set(t.data, offset);
    offset += (t.data.length + 3) & ~3;
  });
  return out;
}

// How the font files are read: fetched from the page's own assets, or from disk in tests.
type Reader = (url: string) => Promise<Uint8Array>;
let readFont: Reader = async (url) => new Uint8Array(await (await fetch(url)).arrayBuffer());
export function setFontReader(reader: Reader) {
  readFont = reader;
  cache.clear();
}

type ScriptFont = Exclude<Script, 'latin'>;

interface Loaded {
  base64: string;
  shaper: Shaper;
}

const cache = new Map<ScriptFont, Promise<Loaded>>();
const shapers = new Map<ScriptFont, Shaper>();

async function load(ttf: Uint8Array): Promise<Loaded> {
  const shaper = await createShaper(ttf);
  let bin = '';
  for (let i = 0; i < ttf.length; i += 0x8000) bin += String.fromCharCode(...ttf.subarray(i, i + 0x8000));
  return { base64: btoa(bin), shaper };
}

// A caller that already holds the font (a worker handed it by the page) gives its bytes, WOFF
// or TrueType, instead of having it read.
export function useScriptFontBytes(script: ScriptFont, font: Uint8Array) {
  const isWoff = font.length >= 4 && new DataView(font.buffer, font.byteOffset, 4).getUint32(0) === 0x774f4646;
  const p = (isWoff ? woffToTtf(font) : Promise.resolve(font)).then(load);
  p.catch(() => cache.delete(script));
  cache.set(script, p);
}

function loaded(script: ScriptFont): Promise<Loaded> {
  let p = cache.get(script);
  if (!p) {
    p = readFont(FONTS[script].url).then(woffToTtf).then(load);
    p.catch(() => cache.delete(script));
    cache.set(script, p);
  }
  return p;
}

const registered = new WeakMap<jsPDF, Set<Script>>();

// Makes the fonts that `texts` need known to the document and ready to shape; call before
// writing them.
export async function prepareScriptFonts(doc: jsPDF, texts: Iterable<unknown>): Promise<void> {
  const wanted = new Set<ScriptFont>();
  for (const t of texts) {
    if (typeof t !== 'string' || !SCRIPT_CHAR.test(t)) continue;
    if (/[\u0d80-\u0dff]/.test(t)) wanted.add('sinhala');
    if (/[\u0b80-\u0bff]/.test(t)) wanted.add('tamil');
  }
  const done = registered.get(doc) ?? new Set<Script>();
  registered.set(doc, done);
  for (const script of wanted) {
    if (done.has(script)) continue;
    const font = await loaded(script);
    shapers.set(script, font.shaper);
    const file = `${FONTS[script].family}.ttf`;
    doc.addFileToVFS(file, font.base64);
    doc.addFont(file, FONTS[script].family, 'normal');
    done.add(script);
  }
}

export const hasScriptFont = (doc: jsPDF, script: Script) => script === 'latin' || (registered.get(doc)?.has(script) ?? false);
export const scriptFamily = (script: ScriptFont) => FONTS[script].family;
// The shaper of a script whose font a document has prepared.
export const shaperOf = (script: ScriptFont) => shapers.get(script)!;
