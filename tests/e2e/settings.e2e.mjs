// The settings dialog in the real program, printing into the CUPS test printer: a payee moved
// 5 mm in the alignment tab and saved prints 5 mm further on the next cheque from the main
// window, the dialog's sample cheque prints with the same layout, and the printer tab prints
// the test sheet.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { near, useTestPrinter } from './main_window_helpers.mjs';

const BANK = 'Sampath Bank';
const run = promisify(execFile);

// The share of the sample seal's purple among the pixels of a box (in mm from the page's
// top-left corner) of a printed page, rendered at 10 px per mm.
async function purpleIn(pdf, box) {
  const dir = await mkdtemp(path.join(tmpdir(), 'vesk-ink-'));
  try {
    await run('pdftoppm', ['-r', '254', '-f', '1', '-l', '1', '-singlefile', pdf, path.join(dir, 'page')], { timeout: 20000 });
    const ppm = await readFile(path.join(dir, 'page.ppm'));
    const head = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 40).toString('latin1'));
    const width = Number(head[1]);
    let purple = 0;
    let all = 0;
    for (let y = Math.round(box.top * 10); y < Math.round(box.bottom * 10); y++)
      for (let x = Math.round(box.left * 10); x < Math.round(box.right * 10); x++) {
        const at = head[0].length + (y * width + x) * 3;
        const [r, g, b] = [ppm[at], ppm[at + 1], ppm[at + 2]];
        all++;
        if (b > g + 40 && r > g + 20) purple++;
      }
    return purple / all;
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// Sets a controlled input the way typing does.
const SET_INPUT = `
  const setInput = (el, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);`;

describe('the settings dialog', () => {
  let printer;
  let env;
  let app;
  const value = (id) => app.execute('return document.getElementById(arguments[0]).value', id);
  const clickButton = (text, what = text) =>
    waitFor(() => app.execute(`${SET_INPUT} const b = button(arguments[0]); if (b && !b.disabled) b.click(); return !!b && !b.disabled;`, text), { what });

  const printChequeFromForm = async (payee) => {
    await app.execute(`${SET_INPUT} setInput(document.getElementById('field-amount'), '2500'); setInput(document.getElementById('field-payee'), arguments[0]);`, payee);
    const jobsBefore = await printer.completedJobs();
    // The previous print holds its lock a little longer than its form reset: ask until it answers.
    await waitFor(
      () => app.execute(`
        const confirm = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Confirm & Print');
        if (!confirm) document.getElementById('print-cheque-btn').click();
        return !!confirm;`),
      { what: 'the print confirmation' },
    );
    await clickButton('Confirm & Print', 'the confirmation');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    await waitFor(async () => (await value('field-payee')) === '', { what: 'the form reset after printing' });
    return printer.lastPage();
  };
  const wordOf = (page, text) => {
    const w = page.words.find((x) => x.text === text);
    assert.ok(w, `"${text}" not printed: ${page.words.map((x) => x.text).join(' ')}`);
    return w;
  };
  const openSettings = async () => {
    await app.execute("document.querySelector('.titlebar-btn[title=\"Settings\"]').click()");
    await waitFor(() => app.execute("const b = [...document.querySelectorAll('.settings-modal button')].find((x) => x.textContent.trim() === 'Update & Save Template'); return !!b && !b.disabled;"), {
      what: 'the settings dialog, loaded',
      timeout: 20000,
    });
  };

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await useTestPrinter(app, printer.queue, { bank_cheque_numbers: JSON.stringify({ [BANK]: '000500' }), default_bank: BANK });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('a payee moved 5 mm and saved prints 5 mm further on the next cheque', async () => {
    const before = wordOf(await printChequeFromForm('kamal silva'), 'Kamal');
    // The next number is stored after the print; the dialog must read it, not the one before.
    await waitFor(async () => JSON.parse((await app.invoke('get_app_setting', { key: 'bank_cheque_numbers', defaultVal: '{}' })).ok)[BANK] === '000501', {
      what: 'the next cheque number stored',
    });
    await waitFor(async () => (await value('field-cheque-no')) === '000501', { what: 'the next cheque number in the form' });

    await openSettings();
    const shown = await app.execute(`${SET_INPUT}
      const card = [...document.querySelectorAll('.settings-card')].find((c) => c.querySelector('.settings-card-title')?.textContent.trim() === 'Payee Name');
      const x = card.querySelector('input');
      const was = x.value;
      setInput(x, String(Number(was) + 5));
      return [was, x.value];`);
    assert.deepEqual(shown, ['16', '21']);
    await clickButton('Update & Save Template');
    await waitFor(() => app.execute("return document.querySelector('.settings-popup')?.textContent.includes('Settings saved successfully for Sampath Bank!') ?? false"), {
      what: 'the saved message',
    });
    const stored = JSON.parse((await app.invoke('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' })).ok);
    assert.deepEqual(stored[BANK].payee, { x: 21, y: 19.5 });
    await clickButton('OK');
    await clickButton('Cancel', 'the dialog closed');
    await waitFor(() => app.execute("return !document.querySelector('.settings-modal')"), { what: 'the dialog to close' });

    const moved = wordOf(await printChequeFromForm('kamal silva'), 'Kamal');
    near(moved.xMinMm - before.xMinMm, 5, 'payee moved right by', 0.3);
    near(moved.yMinMm, before.yMinMm, 'payee from the top', 0.3);
  });

  test('the sample cheque prints from the dialog with the saved layout', async () => {
    await openSettings();
    await clickButton('PREVIEW & PRINT');
    const jobsBefore = await printer.completedJobs();
    await clickButton('Print Test Sample');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    near(page.widthMm, 178, 'page width');
    near(page.heightMm, 90, 'page height');
    const payee = wordOf(page, 'ORVANTIX');
    // The saved payee position (21 mm), like the cheque the main window printed.
    near(payee.xMinMm, 21, 'sample payee from the left', 0.8);
    near(payee.yMinMm, 19.5, 'sample payee from the top', 1.2);
    assert.ok(page.words.some((w) => w.text === 'Hundred'), 'the sample words are printed');
    // The sample seal (42 mm wide at 131, 53) prints as the preview draws it, in purple and as
    // drawing: a bitmap with a soft mask (what its filters used to make of it) is what a
    // printer without transparency fills black.
    const { stdout: images } = await run('pdfimages', ['-list', printer.jobFile], { timeout: 10000 });
    assert.deepEqual(images.split('\n').slice(2).filter((l) => l.trim()), [], 'no bitmaps on the sample cheque');
    const purple = await purpleIn(printer.jobFile, { left: 131, top: 53, right: 173, bottom: 66 });
    assert.ok(purple > 0.01, `purple share of the seal's box: ${purple.toFixed(3)}`);
    await waitFor(() => app.execute("return !document.getElementById('dynamic-sample-print-style')"), { what: 'the sample print style to go' });
    await app.execute("document.querySelector('.settings-preview-overlay .vk-btn--outline').click()");
  });

  test('the printer tab prints the test sheet on the chosen profile', async () => {
    await app.execute("[...document.querySelectorAll('.settings-tab')].find((b) => b.textContent.trim() === 'Printer').click()");
    const jobsBefore = await printer.completedJobs();
    await clickButton('Test print');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    near(page.widthMm, 178, 'page width');
    assert.ok(page.words.some((w) => w.text === 'plain'), `the test sheet is printed: ${page.words.map((x) => x.text).join(' ')}`);
  });
});
