// PDF documents from the real program: the history list's transaction report saved through the
// save dialog and printed on the CUPS test printer as A4 pages with the cheques on them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';

import { execFileSync } from 'node:child_process';

import { identifier, sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { reloadMainWindow, today } from './main_window_helpers.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';

const run = promisify(execFile);
const A4_MM = [210, 297];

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
    for (const [payee, chequeNo, amount] of [['Lanka Hardware Stores', '000501', 1500], ['Ceylon Tea Traders', '000502', 2750.5]]) {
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
    app = await startApp(env);
    await app.stop();
    app = null;
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    execFileSync('sqlite3', [
      db,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
       INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
       SELECT '${today()}', 'Payee ' || (i % 700) || ' Trading Company (Pvt) Ltd', 'Bank ' || (i % 6), printf('%07d', i), (i % 9973) * 1.25,
              '${today()}T08:00:00+05:30', i % 25 = 0
       FROM n;`,
    ]);
    app = await startApp(env);
    assert.deepEqual(await app.invoke('save_app_setting', { key: 'cheque_reminders_enabled', value: '0' }), { ok: null });
    await waitFor(() => app.execute("return document.body.innerText.includes('0010000')"), { timeout: 30000, what: 'the history rows' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('Save PDF builds in a worker while the page answers, and the button is busy until the file is written', async () => {
    const file = path.join(env.dirs.home, 'long-report.pdf');
    sendToInstance(env, { kind: 'dialog-answer', path: file });
    await app.execute(`
      const Base = window.Worker;
      window.__pdf = { workers: 0, answers: 0, gaps: [], busySeen: false, done: false };
      window.Worker = class extends Base {
        constructor(...args) {
          super(...args);
          window.__pdf.workers++;
          this.addEventListener('message', () => window.__pdf.answers++);
        }
      };
      let last = performance.now();
      const tick = () => {
        const now = performance.now();
        window.__pdf.gaps.push(now - last);
        last = now;
        const save = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Save PDF');
        if (save.getAttribute('aria-busy') === 'true' && save.disabled) window.__pdf.busySeen = true;
        const popup = document.querySelector('.modal-overlay');
        if (popup && popup.innerText.includes('PDF report generated and saved successfully!')) window.__pdf.done = true;
        else setTimeout(tick, 10);
      };
      setTimeout(tick, 10);
      [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Save PDF').click();`);
    const pdf = await waitFor(async () => {
      const state = await app.execute('return window.__pdf');
      return state.done ? state : false;
    }, { timeout: 60000, what: 'the saved popup' });
    const longest = Math.max(...pdf.gaps);
    console.log(`history report of ${COUNT} cheques: ${pdf.gaps.length} ticks, longest gap ${longest.toFixed(1)} ms`);
    assert.equal(pdf.workers, 1);
    assert.ok(pdf.answers >= 1);
    assert.ok(pdf.busySeen, 'the Save PDF button showed that it was busy');
    assert.ok(longest < 100, `the page's timer waited ${longest.toFixed(1)} ms at most`);
    const { stdout: info } = await run('pdfinfo', [file]);
    assert.match(info, /Pages:\s+29\d/);
    const { stdout: text } = await run('pdftotext', ['-f', '1', '-l', '1', '-layout', file, '-']);
    assert.match(text, new RegExp(`Total Cheques:\\s+${COUNT}`));
    assert.match(text, /0010000/);
  });
});
