// PDF documents from the real program: the history list's transaction report saved through the
// save dialog and printed on the CUPS test printer as A4 pages with the cheques on them; Sinhala
// and Tamil payees shaped by the page under its own script policy.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { saveHistoryPdfWatched, startWithRegister } from './pdf_export_probe.mjs';
import { reloadMainWindow, today } from './main_window_helpers.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';

const run = promisify(execFile);
const A4_MM = [210, 297];
const UI = path.resolve(fileURLToPath(new URL('.', import.meta.url)), '../../ui');
const SHAPED = ['ශ්‍රී', 'க்ஷேத்திரம்'];

// The TrueType inside one of the page's WOFF fonts, for HarfBuzz to shape with.
function woffToTtf(woff) {
  const count = woff.readUInt16BE(12);
  const tables = [];
  for (let i = 0; i < count; i++) {
    const at = 44 + i * 20;
    const [offset, comp, orig] = [woff.readUInt32BE(at + 4), woff.readUInt32BE(at + 8), woff.readUInt32BE(at + 12)];
    const raw = woff.subarray(offset, offset + comp);
    tables.push({ tag: woff.readUInt32BE(at), sum: woff.readUInt32BE(at + 16), data: comp < orig ? inflateSync(raw) : raw });
  }
  const out = Buffer.alloc(tables.reduce((n, t) => n + ((t.data.length + 3) & ~3), 12 + 16 * count));
  out.writeUInt32BE(woff.readUInt32BE(4), 0);
  out.writeUInt16BE(count, 4);
  let at = 12 + 16 * count;
  tables.forEach((t, i) => {
    out.writeUInt32BE(t.tag, 12 + i * 16);
    out.writeUInt32BE(t.sum, 16 + i * 16);
    out.writeUInt32BE(at, 20 + i * 16);
    out.writeUInt32BE(t.data.length, 24 + i * 16);
    t.data.copy(out, at);
    at += (t.data.length + 3) & ~3;
  });
  return out;
}

// A word's advance in em as HarfBuzz sets it, with its OpenType shaper or with none.
async function advanceEm(ttf, word, shaper) {
  const { stdout } = await run('hb-shape', [`--shapers=${shaper}`, '--output-format=json', '--no-glyph-names', ttf, word]);
  const upem = readFileSync(ttf).readUInt16BE(18 + tableOffset(readFileSync(ttf), 'head'));
  return JSON.parse(stdout).reduce((n, g) => n + g.ax, 0) / upem;
}
function tableOffset(font, tag) {
  for (let i = 0; i < font.readUInt16BE(4); i++) if (font.toString('latin1', 12 + i * 16, 16 + i * 16) === tag) return font.readUInt32BE(20 + i * 16);
  throw new Error(`no ${tag} table`);
}

describe('PDF documents of the history list', () => {
  let printer;
  let env;
  let app;
  const popupText = () => app.execute("const p = document.querySelector('.modal-overlay'); return p ? p.innerText : ''");
  const closePopup = () => app.execute("document.querySelector('.modal-overlay button')?.click()");
  const clickButton = (text) =>
    app.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]).click()", text);

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    assert.deepEqual(await app.invoke('save_app_setting', { key: 'cheque_reminders_enabled', value: '0' }), { ok: null });
    const cheques = [['Lanka Hardware Stores', '000501', 1500], ['Ceylon Tea Traders', '000502', 2750.5], [`${SHAPED[0]} Co`, '000503', 100], [`${SHAPED[1]} Co`, '000504', 200]];
    for (const [payee, chequeNo, amount] of cheques) {
      const saved = await app.invoke('save_cheque', { issueDate: today(), payee, bank: 'BOC', chequeNo, amount });
      assert.deepEqual(saved, { ok: null });
    }
    await reloadMainWindow(app);
    await waitFor(() => app.execute("return document.body.innerText.includes('Ceylon Tea Traders')"), { what: 'the history rows' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('Save PDF writes the report where the save dialog says, as A4 with the listed cheques', async () => {
    const file = path.join(env.dirs.home, 'history-report.pdf');
    sendToInstance(env, { kind: 'dialog-answer', path: file });
    await clickButton('Save PDF');
    await waitFor(async () => (await popupText()).includes('PDF report generated and saved successfully!'), { timeout: 20000, what: 'the saved popup' });
    await closePopup();
    assert.ok(existsSync(file));
    const { stdout: info } = await run('pdfinfo', [file]);
    assert.match(info, /Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
    const { stdout: text } = await run('pdftotext', ['-layout', file, '-']);
    assert.match(text, /Transaction History & Cheque Summary Report/);
    assert.match(text, /Lanka Hardware Stores/);
    assert.match(text, /2,750\.50/);
    assert.match(text, new RegExp(`Filter Range:\\s+${today()} to ${today()}`));
  });

  test('Sinhala and Tamil payees are shaped in the window, as wide as HarfBuzz sets them, and read back as typed', async () => {
    const file = path.join(env.dirs.home, 'shaped-report.pdf');
    sendToInstance(env, { kind: 'dialog-answer', path: file });
    await clickButton('Save PDF');
    await waitFor(async () => (await popupText()).includes('PDF report generated and saved successfully!'), { timeout: 20000, what: 'the saved popup' });
    await closePopup();
    const { stdout: text } = await run('pdftotext', ['-layout', file, '-']);
    for (const w of SHAPED) assert.ok(text.includes(`${w} Co`), `${w} Co in ${text}`);
    const { stdout: boxes } = await run('pdftotext', ['-bbox', file, '-']);
    const dir = mkdtempSync(path.join(tmpdir(), 'vesk-e2e-fonts-'));
    const fonts = ['noto-sans-sinhala/files/noto-sans-sinhala-sinhala-400-normal.woff', 'noto-sans-tamil/files/noto-sans-tamil-tamil-400-normal.woff'];
    for (const [i, word] of SHAPED.entries()) {
      const ttf = path.join(dir, `${i}.ttf`);
      writeFileSync(ttf, woffToTtf(readFileSync(path.join(UI, 'node_modules/@fontsource', fonts[i]))));
      const box = new RegExp(`<word xMin="([\\d.]+)" yMin="[\\d.]+" xMax="([\\d.]+)" yMax="[\\d.]+">${word}</word>`).exec(boxes);
      assert.ok(box, `${word} in ${boxes}`);
      // The history layout's 9 pt rows.
      const width = (+box[2] - +box[1]) / 9;
      const shaped = await advanceEm(ttf, word, 'ot');
      const unshaped = await advanceEm(ttf, word, 'fallback');
      assert.ok(Math.abs(width / shaped - 1) < 0.02, `${word}: ${width} em drawn, HarfBuzz ${shaped} em`);
      assert.ok(Math.abs(width / unshaped - 1) > 0.05, `${word}: ${width} em is the unshaped ${unshaped} em`);
    }
  });

  test('Print PDF sends the report to the printer chosen in the print dialog', async () => {
    const before = await printer.completedJobs();
    sendToInstance(env, { kind: 'dialog-answer', path: printer.queue });
    await clickButton('Print PDF');
    await printer.waitForJobs(before + 1, 30000);
    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    assert.ok(Math.abs(page.widthMm - A4_MM[0]) < 1 && Math.abs(page.heightMm - A4_MM[1]) < 1, `${page.widthMm} x ${page.heightMm} mm`);
    const words = page.words.map((w) => w.text);
    for (const w of ['Transaction', 'Ceylon', 'Hardware', '1,500.00']) assert.ok(words.includes(w), `${w} in ${words.join(' ')}`);
    assert.equal(await popupText(), '');
  });

  test('the print command takes only a PDF', async () => {
    assert.deepEqual(await app.invoke('plugin:printing|print_pdf', { data: 'aGVsbG8=' }), { error: 'invalid data: not a PDF document' });
  });
});

// 10,000 cheques of today in the history list: the report is built by the PDF worker under the
// program's own content policy, and the page's timers keep running while it is.
describe('a long history report', () => {
  const COUNT = 10000;
  let env;
  let app;

  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startWithRegister(env, COUNT);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('Save PDF builds in a worker while the page answers, and the button is busy until the file is written', async () => {
    const file = path.join(env.dirs.home, 'long-report.pdf');
    const pdf = await saveHistoryPdfWatched(app, env, file);
    console.log(`history report of ${COUNT} cheques: ${pdf.ms.toFixed(0)} ms, ${pdf.gaps.length} ticks, longest gap ${pdf.longest.toFixed(1)} ms`);
    assert.equal(pdf.workers, 1);
    assert.ok(pdf.answers >= 1);
    assert.ok(pdf.busySeen, 'the Save PDF button showed that it was busy');
    assert.ok(pdf.longest < 100, `the page's timer waited ${pdf.longest.toFixed(1)} ms at most`);
    const { stdout: info } = await run('pdfinfo', [file]);
    assert.match(info, /Pages:\s+29\d/);
    const { stdout: text } = await run('pdftotext', ['-f', '1', '-l', '1', '-layout', file, '-']);
    assert.match(text, new RegExp(`Total Cheques:\\s+${COUNT}`));
    assert.match(text, /0010000/);
  });
});
