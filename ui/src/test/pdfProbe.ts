// Test helper: writes a document to a file and reads it back through poppler's tools.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pdfBytes, type PdfDoc } from '../vouchers/pdf/document';
import { setFontReader } from '../vouchers/pdf/scriptFonts';

const uiRoot = path.resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
// The font addresses of the page's build resolve to files under the page's folder in tests.
export function readFontsFromDisk() {
  setFontReader(async (url) => {
    const clean = url.split('?')[0].replace(/^\/@fs/, '');
    const file = clean.startsWith(uiRoot) ? clean : path.join(uiRoot, clean);
    return new Uint8Array(readFileSync(file));
  });
}

export interface Word {
  text: string;
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}
export interface PdfPage {
  width: number;
  height: number;
  words: Word[];
}

const MM = 72 / 25.4;
export const toMm = (pt: number) => pt / MM;

// `range` reads only those pages (from 1), for documents of thousands of pages.
export function readPdf(doc: PdfDoc, range?: [number, number]): { pages: PdfPage[]; text: string } {
  const dir = mkdtempSync(path.join(tmpdir(), 'vesk-pdf-'));
  try {
    const file = path.join(dir, 'doc.pdf');
    writeFileSync(file, pdfBytes(doc));
    const only = range ? ['-f', String(range[0]), '-l', String(range[1])] : [];
    const html = execFileSync('pdftotext', [...only, '-bbox', file, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 });
    const pages: PdfPage[] = [];
    for (const m of html.matchAll(/<page width="([\d.]+)" height="([\d.]+)">([\s\S]*?)<\/page>/g)) {
      const words: Word[] = [];
      for (const w of m[3].matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g))
        words.push({ xMin: +w[1], yMin: +w[2], xMax: +w[3], yMax: +w[4], text: unescape(w[5]) });
      pages.push({ width: +m[1], height: +m[2], words });
    }
    const text = execFileSync('pdftotext', [...only, '-layout', file, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 });
    return { pages, text };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const unescape = (s: string) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&amp;/g, '&');

// The first word with this text (on a page), in mm from the page's top-left corner.
export function wordAt(page: PdfPage, text: string) {
  const w = page.words.find((x) => x.text === text);
  if (!w) throw new Error(`"${text}" is not on the page: ${page.words.map((x) => x.text).join(' ')}`);
  return { left: toMm(w.xMin), right: toMm(w.xMax), top: toMm(w.yMin), bottom: toMm(w.yMax), mid: toMm((w.xMin + w.xMax) / 2) };
}
