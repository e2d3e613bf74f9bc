// Payment vouchers in the real program: a voucher made for a printed cheque in the reports
// dialog is stored and printed on the CUPS test printer as one A4 page with its lines and total,
// then viewed and printed again.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { reloadMainWindow, today } from './main_window_helpers.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';

// Sets a controlled input the way typing does.
const SET_INPUT = `
  const setInput = (el, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };`;

describe('payment vouchers', () => {
  let printer;
  let env;
  let app;
  const popupText = () => app.execute("const p = document.querySelector('.vk-popup-overlay'); return p ? p.innerText : ''");
  const closePopup = () => app.execute("document.querySelector('.vk-popup-overlay button')?.click()");
  const click = (selector) => app.execute('document.querySelector(arguments[0]).click()', selector);
  const clickText = (text) =>
    app.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]).click()", text);

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    assert.deepEqual(await app.invoke('save_app_setting', { key: 'cheque_reminders_enabled', value: '0' }), { ok: null });
    assert.deepEqual(
      await app.invoke('save_app_setting', { key: 'branding_settings', value: JSON.stringify({ companyName: 'Blue River Traders (Pvt) Ltd' }) }),
      { ok: null },
    );
    assert.deepEqual(await app.invoke('save_cheque', { issueDate: today(), payee: 'Lanka Hardware Stores', bank: 'BOC', chequeNo: '000777', amount: 1500 }), { ok: null });
    await reloadMainWindow(app);
    await app.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.includes('(Alt+R)')).click()");
    await waitFor(() => app.execute("return !!document.querySelector('button[title=\"Create Voucher\"]')"), { timeout: 20000, what: 'the reports dialog row' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('Create and Print stores the voucher and prints one A4 page with its lines and total', async () => {
    await click('button[title="Create Voucher"]');
    await waitFor(() => app.execute("return document.activeElement?.placeholder === 'Payment Description'"), { what: 'the first description field' });
    await app.execute(`${SET_INPUT}
      setInput(document.querySelector('input[placeholder="Payment Description"]'), 'pety cash ');
      setInput(document.querySelector('input[placeholder="Amount"]'), '1000');`);
    assert.equal(await app.execute("return document.querySelector('input[placeholder=\"Payment Description\"]').value"), 'Petty Cash ');
    await clickText('Add Line');
    await app.execute(`${SET_INPUT}
      const d = document.querySelectorAll('input[placeholder="Payment Description"]')[1];
      setInput(d, 'stat');
      d.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
      setInput(document.querySelectorAll('input[placeholder="Amount"]')[1], '500');`);
    const jobs = await printer.completedJobs();
    sendToInstance(env, { kind: 'dialog-answer', path: printer.queue });
    await clickText('Create and Print');
    await printer.waitForJobs(jobs + 1, 30000);
    await waitFor(async () => (await popupText()).includes('Voucher printed successfully!'), { what: 'the printed popup' });
    const vchNo = /\((BRT-\d{6})\)/.exec(await popupText())?.[1];
    assert.ok(vchNo, await popupText());
    await closePopup();

    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    assert.ok(Math.abs(page.widthMm - 210) < 1 && Math.abs(page.heightMm - 297) < 1, `${page.widthMm} x ${page.heightMm} mm`);
    const words = page.words.map((w) => w.text);
    for (const w of ['PAYMENT', 'VOUCHER', vchNo, 'Petty', 'Cash', 'Stationery', '1,000.00', '500.00', 'TOTAL', '1,500.00', 'Lanka'])
      assert.ok(words.includes(w), `${w} in ${words.join(' ')}`);

    const stored = await app.invoke('get_vouchers', {});
    const [voucher] = Object.values(stored.ok);
    assert.equal(voucher.vchNo, vchNo);
    assert.deepEqual(voucher.lines, [{ desc: 'Petty Cash', amt: '1000' }, { desc: 'Stationery', amt: '500' }]);
  });

  test('the row then offers View & Reprint, which prints the stored voucher again', async () => {
    await waitFor(() => app.execute("return !!document.querySelector('button[title=\"View & Reprint Voucher\"]')"), { what: 'the view action' });
    await click('button[title="View & Reprint Voucher"]');
    await waitFor(() => app.execute("return document.body.innerText.includes('Payment Voucher —')"), { what: 'the view dialog' });
    const jobs = await printer.completedJobs();
    sendToInstance(env, { kind: 'dialog-answer', path: printer.queue });
    await clickText('Reprint Voucher');
    await printer.waitForJobs(jobs + 1, 30000);
    const words = (await printer.lastPage()).words.map((w) => w.text);
    assert.ok(words.includes('Stationery') && words.includes('TOTAL'));
    assert.equal(await popupText(), '');
  });
});
