// The main window in the real program, printing into the CUPS test printer: a cheque filled in
// through the form is recorded once, lands on the page where the bank's layout puts it, the form
// steps to the next number, the same number is refused, and hiding to the tray keeps the state.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { near, SET_INPUT, today, useTestPrinter } from './main_window_helpers.mjs';

const BANK = 'Sampath Bank';

describe('the main window prints a cheque', () => {
  let printer;
  let env;
  let app;
  const value = (id) => app.execute('return document.getElementById(arguments[0]).value', id);
  const popupText = () => app.execute("const p = document.querySelector('.modal-overlay'); return p ? p.innerText : ''");

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await useTestPrinter(app, printer.queue, { bank_cheque_numbers: JSON.stringify({ [BANK]: '000199' }) });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('the whole form, down to the print button, shows in the window without scrolling', async () => {
    const box = await app.execute(`
      const panel = document.querySelector('.form-panel');
      const row = panel.querySelector('.form-buttons');
      const view = panel.getBoundingClientRect();
      const bottom = view.top + panel.clientTop + panel.clientHeight;
      const print = document.getElementById('print-cheque-btn').getBoundingClientRect();
      return { window: [innerWidth, innerHeight], overflow: panel.scrollHeight - panel.clientHeight,
               rowClipped: row.scrollHeight - row.clientHeight, printTop: print.top, printBottom: print.bottom,
               bottom, windowBottom: innerHeight, fit: panel.className };`);
    assert.deepEqual(box.window, [1280, 720], JSON.stringify(box));
    assert.ok(box.overflow <= 1, `the panel scrolls: ${JSON.stringify(box)}`);
    assert.ok(box.rowClipped <= 1, `the button row is cut: ${JSON.stringify(box)}`);
    assert.ok(box.printTop >= 0 && box.printBottom <= box.bottom && box.bottom <= box.windowBottom, `print button cut: ${JSON.stringify(box)}`);
  });

  test('a cheque filled in and printed is recorded once and printed where the layout puts it', async () => {
    // Bank through its drop-down, date through the picker, then amount and payee.
    const picked = await app.execute(`
      document.querySelector('#field-bank .custom-select-trigger').click();
      const item = [...document.querySelectorAll('.custom-select-item')].find((el) => el.textContent.trim() === arguments[0]);
      if (!item) return 'no item';
      item.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
      return 'ok';`, BANK);
    assert.equal(picked, 'ok');
    await waitFor(async () => (await value('field-cheque-no')) === '000199', { what: 'the bank number in the form' });
    await waitFor(
      () => app.execute(`
        const today = [...document.querySelectorAll('#field-date button')].find((b) => b.textContent.trim() === 'Today');
        if (!today) return false;
        today.click();
        return true;`),
      { what: 'the date picker to open after the bank' },
    );
    await app.execute(`${SET_INPUT} setInput('field-amount', '12500.75'); setInput('field-payee', 'nimal perera');`);
    assert.equal(await value('field-payee'), 'Nimal Perera');

    // Where the preview's leaf puts the texts, in mm from its top-left corner: the printed leaf is
    // the same element, so the page must show them there.
    const expected = await app.execute(`
      const leaf = document.querySelector('.cheque-print-wrapper .cheque-canvas').getBoundingClientRect();
      const mmPerPx = 178 / leaf.width;
      const at = (selector) => {
        const el = document.querySelector('.cheque-print-wrapper ' + selector);
        if (!el) return null;
        const range = document.createRange();
        range.selectNodeContents(el);
        const r = range.getClientRects()[0];
        return { left: el.style.left, top: el.style.top, text: el.textContent.trim(),
                 x: (r.left - leaf.left) * mmPerPx, y: (r.top - leaf.top) * mmPerPx };
      };
      return { payee: at('.cheque-payee'), figures: at('.cheque-figures'), words: at('.cheque-words-line-1') };`);
    // The bank's own layout places them.
    assert.deepEqual([expected.payee.left, expected.payee.top], ['16mm', '19.5mm']);
    assert.deepEqual([expected.figures.left, expected.figures.top], ['118mm', '35mm']);
    assert.deepEqual([expected.words.left, expected.words.top], ['18mm', '30mm']);

    const jobsBefore = await printer.completedJobs();
    await app.execute("document.getElementById('print-cheque-btn').click()");
    await waitFor(
      () => app.execute("const b = [...document.querySelectorAll('button')].find((x) => x.textContent === 'Confirm & Print'); if (b) b.click(); return !!b;"),
      { what: 'the confirmation' },
    );
    await printer.waitForJobs(jobsBefore + 1, 30000);

    const rows = await app.invoke('get_cheques_range', {});
    assert.equal(rows.ok.length, 1, JSON.stringify(rows));
    assert.deepEqual(
      (({ date, payee, bank, chequeNo, amount, isCancelled }) => ({ date, payee, bank, chequeNo, amount, isCancelled }))(rows.ok[0]),
      { date: today(), payee: 'Nimal Perera', bank: BANK, chequeNo: '000199', amount: 12500.75, isCancelled: false },
    );

    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    near(page.widthMm, 178, 'page width');
    near(page.heightMm, 90, 'page height');
    const word = (text) => {
      const w = page.words.find((x) => x.text === text);
      assert.ok(w, `"${text}" not printed: ${page.words.map((x) => x.text).join(' ')}`);
      return w;
    };
    const payee = word('Nimal');
    const figures = page.words.find((x) => x.text.includes('12,500.75'));
    assert.ok(figures, `figures not printed: ${page.words.map((x) => x.text).join(' ')}`);
    const firstWord = word('Twelve');
    for (const [what, printed, shown] of [
      ['payee', payee, expected.payee],
      ['figures', figures, expected.figures],
      ['first words line', firstWord, expected.words],
    ]) {
      near(printed.xMinMm, shown.x, `${what} from the left`);
      near(printed.yMinMm, shown.y, `${what} from the top`);
    }
  });

  test('the form is reset with the next number, which is stored for the bank', async () => {
    await waitFor(async () => (await value('field-cheque-no')) === '000200', { what: 'the next number' });
    assert.equal(await value('field-payee'), '');
    assert.equal(await value('field-amount'), '');
    const stored = await app.invoke('get_app_setting', { key: 'bank_cheque_numbers', defaultVal: '{}' });
    assert.deepEqual(JSON.parse(stored.ok), { [BANK]: '000200' });
  });

  test('printing the same number again for the bank is refused before anything is recorded', async () => {
    const jobsBefore = await printer.completedJobs();
    await app.execute(`${SET_INPUT} setInput('field-amount', '10'); setInput('field-payee', 'second try'); setInput('field-cheque-no', '000199');`);
    // The print lock outlasts the print by a little; press again until the window answers.
    const text = await waitFor(
      async () => {
        await app.execute("document.getElementById('print-cheque-btn').click()");
        return (await popupText()) || false;
      },
      { what: 'the refusal' },
    );
    assert.match(text, new RegExp(`Cheque No\\. "000199" is already printed for ${BANK}!`));
    assert.match(text, /Payee: Nimal Perera/);
    assert.match(text, /Amount: Rs\. 12,500\.75/);
    const rows = await app.invoke('get_cheques_range', {});
    assert.equal(rows.ok.length, 1);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await printer.completedJobs(), jobsBefore);
    await app.execute("[...document.querySelectorAll('.modal-overlay button')].forEach((b) => b.textContent === 'OK' && b.click())");
    await waitFor(async () => (await popupText()) === '', { what: 'the popup to close' });
  });

  test('closing to the tray and opening again keeps the form and the history', async () => {
    await app.execute(`${SET_INPUT} setInput('field-payee', 'kept while hidden');`);
    await app.execute("document.querySelector('.titlebar .close').click()");
    await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === false, { what: 'the window to hide' });
    assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'open' }), 'ok');
    await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === true, { what: 'the window to show' });
    assert.equal(await value('field-payee'), 'Kept While Hidden');
    assert.equal(await value('field-cheque-no'), '000199');
    const listed = await app.execute("return document.querySelectorAll('.history-table tbody tr[data-vrow]').length");
    assert.equal(listed, 1);
  });
});
