// PDF documents from the real program: the history list's transaction report saved through the
// save dialog and printed on the CUPS test printer as A4 pages with the cheques on them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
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
