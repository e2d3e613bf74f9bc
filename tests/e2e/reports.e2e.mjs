// The reports dialog in the real program: opened with Alt+R and by its button, today's cheques
// found by number, a fresh cheque deleted under a PIN set from the dialog (the form's next number
// steps back), five wrong PINs locking the PIN, and a cancelled cheque struck through here and in
// the main window's history.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment, waitFor } from './harness.mjs';
import { reloadMainWindow, today } from './main_window_helpers.mjs';

const BANK = 'Sampath Bank';
const PIN = '246810';

// Sets a controlled input the way typing does; `target` is an element or a selector.
const SET_INPUT = `
  const setInput = (target, value) => {
    const el = typeof target === 'string' ? document.querySelector(target) : target;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const button = (text, root = document) => [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled);`;

describe('the reports dialog', () => {
  let env;
  let app;
  const run = (body, ...args) => app.execute(`${SET_INPUT}\n${body}`, ...args);
  const click = (text) => waitFor(() => run('const b = button(arguments[0]); if (b) b.click(); return !!b;', text), { what: `the button ${text}` });
  const dialogText = () => run("const d = document.querySelector('.reports-modal'); return d ? d.innerText : ''");
  const rowOf = (chequeNo) =>
    run(
      `const r = [...document.querySelectorAll('.reports-modal tbody tr[data-vrow]')].find((tr) => tr.children[3]?.textContent === arguments[0]);
       return r ? { cancelled: r.classList.contains('rpt-row-cancelled'), struck: getComputedStyle(r.children[3]).textDecorationLine,
                    deletable: !!r.querySelector('[title^="Delete Cheque"]') } : null;`,
      chequeNo,
    );
  const pinPromptError = () => waitFor(() => run("const e = document.querySelector('.rpt-pin-card [role=alert]'); return e ? e.textContent : false"), { what: 'the PIN error' });
  const closePopups = () =>
    run("[...document.querySelectorAll('button')].forEach((b) => ['OK', 'Close'].includes(b.textContent.trim()) && b.closest('.vk-popup-overlay') && b.click())");

  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
    for (const [key, value] of Object.entries({
      default_bank: BANK,
      bank_cheque_numbers: JSON.stringify({ [BANK]: '000202' }),
      cheque_reminders_enabled: '0',
    })) {
      assert.deepEqual(await app.invoke('save_app_setting', { key, value }), { ok: null });
    }
    for (const [chequeNo, payee] of [['000199', 'Nimal Perera'], ['000200', 'Kamal Stores'], ['000201', 'Sunil Traders']]) {
      const saved = await app.invoke('save_cheque', { issueDate: today(), payee, bank: BANK, chequeNo, amount: 1500.25 });
      assert.deepEqual(saved, { ok: null });
    }
    await reloadMainWindow(app);
    await waitFor(async () => (await app.execute("return document.getElementById('field-cheque-no').value")) === '000202', { what: 'the form on the bank' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('Alt+R opens it on today, and Escape closes it; the button opens it again', async () => {
    await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'r', altKey: true, bubbles: true }))");
    await waitFor(async () => (await dialogText()).includes('Cheque & Payee Management'), { what: 'the dialog after Alt+R' });
    const dates = await run("return [...document.querySelectorAll('.reports-modal .rpt-date .custom-datepicker-value')].map((v) => v.textContent)");
    assert.deepEqual(dates, [today(), today()]);
    await waitFor(async () => (await rowOf('000201')) !== null, { what: "today's rows" });
    await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
    await waitFor(async () => (await dialogText()) === '', { what: 'the dialog to close' });
    await click('Full Report (Alt+R)');
    await waitFor(async () => (await rowOf('000201')) !== null, { what: 'the dialog from its button' });
  });

  test('the search finds a cheque by its number', async () => {
    await run("setInput('.reports-modal .rpt-search input', '000201')");
    await waitFor(async () => (await run("return document.querySelectorAll('.reports-modal tbody tr[data-vrow]').length")) === 1, { what: 'one row' });
    assert.equal((await rowOf('000201')).deletable, true);
  });

  test('a fresh cheque is deleted under a PIN set from the dialog, and the next number steps back', async () => {
    await run("document.querySelector('.reports-modal [title^=\"Delete Cheque\"]').click()");
    await waitFor(() => run("return !!document.querySelector('.mpin-box')"), { what: 'the set-PIN dialog' });
    await run(`const [a, b] = document.querySelectorAll('.mpin-box input'); setInput(a, arguments[0]); setInput(b, arguments[0]);`, PIN);
    await click('Save PIN');
    await waitFor(() => run("return !!document.querySelector('.rpt-pin-card')"), { what: 'the delete prompt after the PIN was set' });
    await waitFor(async () => (await run("return document.body.innerText")).includes('Master PIN Saved'), { what: 'the PIN saved message' });
    await closePopups();
    await run("setInput('.rpt-pin-card input', arguments[0])", PIN);
    await click('Verify & Delete');
    await waitFor(async () => (await run("return document.body.innerText")).includes('Cheque No. "000201" deleted successfully.'), { what: 'the deletion' });
    const rows = await app.invoke('get_cheques_range', {});
    assert.deepEqual(rows.ok.map((r) => r.chequeNo).sort(), ['000199', '000200']);
    await waitFor(async () => (await app.execute("return document.getElementById('field-cheque-no').value")) === '000201', { what: 'the next number back at 000201' });
    const stored = await app.invoke('get_app_setting', { key: 'bank_cheque_numbers', defaultVal: '{}' });
    assert.deepEqual(JSON.parse(stored.ok), { [BANK]: '000201' });
    await closePopups();
  });

  test('five wrong PINs show the lock-out in minutes', async () => {
    await run("setInput('.reports-modal .rpt-search input', '000200')");
    await waitFor(async () => (await rowOf('000200'))?.deletable === true, { what: 'the second cheque' });
    await run("document.querySelector('.reports-modal [title^=\"Delete Cheque\"]').click()");
    await waitFor(() => run("return !!document.querySelector('.rpt-pin-card input')"), { what: 'the delete prompt' });
    for (let attempt = 1; attempt <= 5; attempt++) {
      await run("setInput('.rpt-pin-card input', arguments[0])", `11111${attempt}`);
      await click('Verify & Delete');
      const error = await pinPromptError();
      if (attempt < 5) assert.equal(error, 'Invalid Master PIN! Please check and try again.');
      else assert.equal(error, 'Too many wrong attempts. Master PIN is locked. Try again in 5 min.');
    }
    assert.equal((await app.invoke('get_cheques_range', {})).ok.length, 2);
    await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
    await waitFor(async () => !(await run("return !!document.querySelector('.rpt-pin-card')")), { what: 'the prompt to close' });
    assert.ok((await dialogText()).includes('Cheque & Payee Management'), 'one Escape closes only the prompt');
  });

  test('a cancelled cheque is struck through here and in the main history', async () => {
    await run("setInput('.reports-modal .rpt-search input', '000199')");
    await waitFor(async () => (await rowOf('000199')) !== null, { what: 'the cheque to cancel' });
    await run("document.querySelector('.reports-modal [title=\"Cancel Cheque\"]').click()");
    await click('Yes, Cancel');
    await waitFor(async () => (await rowOf('000199'))?.cancelled === true, { what: 'the row marked cancelled' });
    assert.equal((await rowOf('000199')).struck, 'line-through');
    await closePopups();
    const stored = (await app.invoke('get_cheques_range', {})).ok.find((r) => r.chequeNo === '000199');
    assert.equal(stored.isCancelled, true);
    await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
    await waitFor(async () => (await dialogText()) === '', { what: 'the dialog to close' });
    const history = await app.execute(`
      const r = [...document.querySelectorAll('.history-table tbody tr[data-vrow]')].find((tr) => tr.children[4]?.textContent === '000199');
      return r ? { struck: getComputedStyle(r.children[4]).textDecorationLine, status: r.children[7].textContent } : null;`);
    assert.deepEqual(history, { struck: 'line-through', status: 'Cancelled' });
  });
});
