// The settings dialog in the real program, printing into the CUPS test printer: a payee moved
// 5 mm in the alignment tab and saved prints 5 mm further on the next cheque from the main
// window, the dialog's sample cheque prints with the same layout, and the printer tab prints
// the test sheet.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { near, useTestPrinter } from './main_window_helpers.mjs';

const BANK = 'Sampath Bank';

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
