// The cheque path as a clerk meets it, in the real program printing into the CUPS test printer:
// an amount that rounds to nothing is refused, a print that reaches no printer is reported and
// printed again without a second record, and a long payee is shrunk to stay on the leaf.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { SET_INPUT, useTestPrinter } from './main_window_helpers.mjs';

const run = promisify(execFile);
const LONG_PAYEE = 'Lanka Harbour Workers Co-operative Thrift and Credit Society Limited';

describe('the cheque path', () => {
  let printer;
  let env;
  let app;
  const value = (id) => app.execute('return document.getElementById(arguments[0]).value', id);
  const popupText = () => app.execute("const p = document.querySelector('.modal-overlay'); return p ? p.innerText : ''");
  const clickPopupButton = (label) =>
    waitFor(
      () => app.execute("const b = [...document.querySelectorAll('.modal-overlay button')].find((x) => x.textContent === arguments[0]); if (b) b.click(); return !!b;", label),
      { what: `the popup button ${label}` },
    );
  const fill = (amount, payee) => app.execute(`${SET_INPUT} setInput('field-amount', arguments[0]); setInput('field-payee', arguments[1]);`, amount, payee);
  const register = async () => (await app.invoke('get_cheques_range', {})).ok;
  const lp = (command) => run(command, [printer.queue], { env: { ...process.env, ...printer.env }, timeout: 10000 });

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await useTestPrinter(app, printer.queue, { bank_cheque_numbers: JSON.stringify({ Default: '000500' }) });
    await waitFor(async () => (await value('field-cheque-no')) === '000500', { what: 'the bank number in the form' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('an amount that rounds to 0.00 is refused before anything is recorded', async () => {
    await fill('0.001', 'Nimal Perera');
    await app.execute("document.getElementById('print-cheque-btn').click()");
    const text = await waitFor(async () => (await popupText()) || false, { what: 'the refusal' });
    assert.match(text, /Please fill in Cheque Date, Payee Name, and Amount\./);
    assert.equal((await register()).length, 0);
    await clickPopupButton('OK');
    await waitFor(async () => (await popupText()) === '', { what: 'the popup to close' });
  });

  test('a refused job and a cancelled dialog are reported; Print Again sends one job and no second record', async () => {
    await fill('2500', 'Nimal Perera');
    await lp('cupsreject');
    const jobsBefore = await printer.completedJobs();
    // The print dialog that follows the failed silent print is cancelled.
    assert.equal(await sendToInstance(env, { kind: 'dialog-answer', path: null }), 'ok');
    await app.execute("document.getElementById('print-cheque-btn').click()");
    await clickPopupButton('Confirm & Print');
    const text = await waitFor(async () => ((await popupText()).includes('Cheque Not Printed') ? await popupText() : false), {
      what: 'the not-printed message',
      timeout: 30000,
    });
    assert.ok(/recorded in the register, but it was not printed\.\s+The printer "([^"]+)" is not available\./.exec(text)?.[1] === printer.queue, text);
    assert.match(text, /The print dialog was cancelled\./);
    assert.doesNotMatch(text, /ERR_/);
    assert.equal(await value('field-payee'), 'Nimal Perera');
    assert.equal(await value('field-cheque-no'), '000500');
    const rows = await register();
    assert.equal(rows.length, 1, JSON.stringify(rows));
    assert.equal(rows[0].chequeNo, '000500');
    const stored = await app.invoke('get_app_setting', { key: 'bank_cheque_numbers', defaultVal: '{}' });
    assert.deepEqual(JSON.parse(stored.ok), { Default: '000500' });
    assert.equal(await printer.completedJobs(), jobsBefore);

    await lp('cupsaccept');
    await clickPopupButton('Print Again');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    await waitFor(async () => (await value('field-cheque-no')) === '000501', { what: 'the next number after the reprint' });
    assert.equal((await register()).length, 1);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await printer.completedJobs(), jobsBefore + 1);
    const page = await printer.lastPage();
    assert.ok(page.words.some((w) => w.text.includes('2,500.00')), page.words.map((w) => w.text).join(' '));
  });

  test('a long payee with the bearer cut is shrunk to print inside the leaf, as the preview shows it', async () => {
    await app.execute("[...document.querySelectorAll('label.direct-order')].find((l) => l.textContent.includes('Cut')).querySelector('input').click()");
    await fill('1000', LONG_PAYEE);
    // Word starts are upper-cased as typed ("Co-Operative", "And").
    const typed = await value('field-payee');
    assert.equal(typed.toLowerCase(), LONG_PAYEE.toLowerCase());
    const shown = await app.execute(`
      const leaf = document.querySelector('.cheque-print-wrapper .cheque-canvas').getBoundingClientRect();
      const mmPerPx = 178 / leaf.width;
      const payee = document.querySelector('.cheque-print-wrapper .cheque-payee');
      const range = document.createRange();
      range.selectNodeContents(payee);
      const r = range.getBoundingClientRect();
      return { size: payee.style.fontSize, left: (r.left - leaf.left) * mmPerPx, right: (r.right - leaf.left) * mmPerPx };`);
    assert.ok(parseFloat(shown.size) < 13 && parseFloat(shown.size) >= 8, JSON.stringify(shown));
    assert.ok(shown.right < 137, `the preview runs into the bearer cut: ${JSON.stringify(shown)}`);

    const jobsBefore = await printer.completedJobs();
    await app.execute("document.getElementById('print-cheque-btn').click()");
    await clickPopupButton('Confirm & Print');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    const page = await printer.lastPage();
    const word = (pred, what) => {
      const w = page.words.find(pred);
      assert.ok(w, `${what} not printed: ${page.words.map((x) => x.text).join(' ')}`);
      return w;
    };
    const first = word((w) => w.text === 'Lanka', 'the payee');
    const last = word((w) => w.text === 'Limited', 'the end of the payee');
    const cut = word((w) => /^x{10,}$/.test(w.text), 'the bearer cut');
    assert.ok(last.xMaxMm < cut.xMinMm, `payee ends at ${last.xMaxMm.toFixed(1)} mm, the cut starts at ${cut.xMinMm.toFixed(1)} mm`);
    assert.ok(last.xMaxMm <= 176, `payee ends at ${last.xMaxMm.toFixed(1)} mm`);
    assert.ok(Math.abs(first.xMinMm - shown.left) <= 0.6, `printed from ${first.xMinMm.toFixed(2)} mm, shown from ${shown.left.toFixed(2)} mm`);
    assert.ok(Math.abs(last.xMaxMm - shown.right) <= 1, `printed to ${last.xMaxMm.toFixed(2)} mm, shown to ${shown.right.toFixed(2)} mm`);
    const rows = await register();
    assert.equal(rows.length, 2);
    assert.equal(rows[0].payee, typed);
  });

  test('the print menu shows whole and its items work', async () => {
    await waitFor(async () => (await value('field-payee')) === '', { what: 'the form reset after the last print' });
    // The print lock outlasts a quick print by a little.
    await new Promise((r) => setTimeout(r, 1500));
    await fill('750', 'Kamal Silva');
    await app.execute("document.querySelector('.print-more-btn').click()");
    const items = await waitFor(
      () =>
        app.execute(`
          const menu = document.querySelector('.print-menu');
          if (!menu) return false;
          return [...menu.querySelectorAll('.print-menu-item, .print-menu-foot')].map((el) => {
            const r = el.getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return { text: el.innerText, inside: r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth,
                     reachable: !!hit && el.contains(hit) };
          });`),
      { what: 'the print menu' },
    );
    assert.equal(items.length, 3, JSON.stringify(items));
    for (const item of items) assert.ok(item.inside && item.reachable, `menu item hidden: ${JSON.stringify(item)}`);
    assert.match(items[2].text, /^Printing to: Test queue · Side feed \(right edge\) · 178×90$/);

    // "Print with dialog": the dialog (answered for the clerk) prints on the test queue.
    const jobsBefore = await printer.completedJobs();
    assert.equal(await sendToInstance(env, { kind: 'dialog-answer', path: printer.queue }), 'ok');
    await app.execute(`
      const item = [...document.querySelectorAll('.print-menu-item')].find((el) => el.innerText.startsWith('Print with dialog'));
      const r = item.getBoundingClientRect();
      document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).click();`);
    await clickPopupButton('Confirm & Print');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    await waitFor(async () => (await value('field-payee')) === '', { what: 'the form reset after the dialog print' });
    assert.equal((await register()).length, 3);

    await app.execute("document.querySelector('.print-more-btn').click()");
    await waitFor(() => app.execute("return !!document.querySelector('.print-menu')"), { what: 'the menu again' });
    await app.execute("[...document.querySelectorAll('.print-menu-item')].find((el) => el.innerText.startsWith('Printer setup')).click()");
    await waitFor(() => app.execute("return !document.querySelector('.print-menu') && !!document.querySelector('[role=dialog]')"), {
      what: 'the printer settings to open',
    });
  });
});
