// What a clerk reads and presses at 1280 x 720 in each interface language, printing into the
// CUPS test printer: a payee moved 4 mm down on HNB still prints a short name (and the alignment
// tab warns only once the payee sits on the amount in words), Escape closes the voucher dialog
// from its first field, and a print to a printer removed from the system is told in words.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';

import { identifier, sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { chooseLanguage as chooseLanguageIn, LANGUAGES, near, reloadMainWindow, SET_INPUT, today, useTestPrinter } from './main_window_helpers.mjs';

const run = promisify(execFile);
const BANK = 'HNB';
const GONE = 'Front Desk Old';
// The words for a printer that is not there, naming it, and for the cancelled dialog.
const REMOVED = {
  en: [`The printer "${GONE}" is not available.`, 'The print dialog was cancelled.'],
  si: [`"${GONE}" මුද්‍රණ යන්ත්‍රය භාවිත කළ නොහැක.`, 'මුද්‍රණ කවුළුව අවලංගු කරන ලදී.'],
  ta: [`"${GONE}" அச்சுப்பொறி கிடைக்கவில்லை.`, 'அச்சு சாளரம் ரத்து செய்யப்பட்டது.'],
};
const OVERLAP = { en: 'amount in words', si: 'අකුරෙන් ලියූ මුදල', ta: 'எழுத்தில் உள்ள தொகை' };

// Finds an element by selector and sets an input the way typing does.
const SET_ELEMENT = `
  const setElement = (el, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };`;

describe('what the clerk reads', () => {
  let printer;
  let env;
  let app;
  const lp = (...args) => run('lpadmin', args, { env: { ...process.env, ...printer.env }, timeout: 10000 });
  const popupText = () => app.execute("const p = document.querySelector('.vk-popup-card'); return p ? p.innerText : ''");
  const pressEscape = () =>
    app.execute(
      "(document.activeElement || document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true }))",
    );
  const has = (selector) => app.execute('return !!document.querySelector(arguments[0])', selector);
  const chooseLanguage = (code) => chooseLanguageIn(app, code);

  // Print, then the confirmation's own confirm button, whatever the language.
  const printAndConfirm = async () => {
    await waitFor(
      () =>
        app.execute(`
          const confirm = document.querySelector('.vk-popup-card[role="alertdialog"] .vk-btn--primary');
          if (!confirm) document.getElementById('print-cheque-btn').click();
          return !!confirm;`),
      { what: 'the print confirmation' },
    );
    await app.execute("document.querySelector('.vk-popup-card[role=\"alertdialog\"] .vk-btn--primary').click()");
  };

  const openSettings = async () => {
    await app.execute("document.querySelector('.titlebar-btn[title=\"Settings\"]').click()");
    await waitFor(() => app.execute("const b = document.querySelector('.settings-footer .vk-btn--success'); return !!b && !b.disabled;"), {
      what: 'the settings dialog, loaded',
      timeout: 20000,
    });
  };
  // The payee card's Y field: the grid holds the font card, then the date, then the payee.
  const setPayeeY = (y) =>
    app.execute(`${SET_ELEMENT}
      const inputs = document.querySelectorAll('.settings-grid > .settings-card:nth-child(3) input');
      setElement(inputs[1], arguments[0]);
      return inputs[1].value;`, String(y));
  const warning = () => app.execute("const w = document.querySelector('.settings-note--warn'); return w ? w.innerText : ''");

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await app.setWindowRect({ width: 1280, height: 720 });
    await waitFor(async () => (await app.execute('return [innerWidth, innerHeight]')).join('x') === '1280x720', { what: 'the window size' });
    // A cheque for the reports dialog to offer a voucher on.
    const saved = await app.invoke('save_cheque', { issueDate: today(), payee: 'Sunil Stores', bank: BANK, chequeNo: '000600', amount: 1500 });
    assert.deepEqual(saved, { ok: null });
    await useTestPrinter(app, printer.queue, { bank_cheque_numbers: JSON.stringify({ [BANK]: '000700' }), default_bank: BANK });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  for (const code of Object.keys(LANGUAGES)) {
    test(`${code}: the alignment tab warns of a payee on the amount in words, not of one 4 mm down`, async () => {
      await chooseLanguage(code);
      await openSettings();
      assert.equal(await setPayeeY(29), '29', await app.execute("return document.querySelector('.settings-grid').innerText"));
      const text = await waitFor(async () => (await warning()) || false, { what: 'the overlap warning' });
      assert.ok(text.includes(OVERLAP[code]), text);
      assert.equal(await setPayeeY(25), '25');
      await waitFor(async () => (await warning()) === '', { what: 'the warning to go' });
      // Saved once; the other languages only look.
      if (code === 'en') {
        await app.execute("document.querySelector('.settings-footer .vk-btn--success').click()");
        await waitFor(() => app.execute("return document.querySelector('.settings-popup')?.textContent.includes('Settings saved successfully for HNB!') ?? false"), {
          what: 'the saved message',
        }).catch(async (e) => {
          throw new Error(`${e.message}: ${await app.execute("return [...document.querySelectorAll('.settings-popup, .settings-modal .settings-footer')].map((p) => p.innerText).join(' | ')")}`);
        });
        const stored = JSON.parse((await app.invoke('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' })).ok);
        assert.deepEqual(stored[BANK].payee, { x: 14, y: 25 });
        await app.execute("document.querySelector('.settings-popup button').click()");
      } else {
        await setPayeeY(25);
      }
      await app.execute("document.querySelector('.settings-footer > .vk-btn--outline').click()");
      // The other languages put the field back to what is saved; should the dialog still count it
      // as changed, it is discarded.
      await waitFor(
        () => app.execute("if (!document.querySelector('.settings-modal')) return true; document.querySelector('.settings-unsaved-actions .vk-btn--danger')?.click(); return false;"),
        { what: 'the settings dialog to close' },
      );
    });

    test(`${code}: the payee moved 4 mm down prints "Nimal Perera" at its size`, async () => {
      await chooseLanguage(code);
      await app.execute(`${SET_INPUT} setInput('field-amount', '2500'); setInput('field-payee', 'Nimal Perera');`);
      const jobsBefore = await printer.completedJobs();
      await printAndConfirm();
      await printer.waitForJobs(jobsBefore + 1, 30000);
      assert.equal(await popupText(), '', 'no refusal');
      const page = await printer.lastPage();
      const word = (text) => {
        const w = page.words.find((x) => x.text === text);
        assert.ok(w, `"${text}" not printed: ${page.words.map((x) => x.text).join(' ')}`);
        return w;
      };
      const nimal = word('Nimal');
      word('Perera');
      near(nimal.yMinMm, 25, 'payee from the top', 1.2);
      // 13 pt type: its box is about 5.5 mm high; a shrunk payee would be lower.
      assert.ok(nimal.yMaxMm - nimal.yMinMm > 4.8, `payee printed small: ${JSON.stringify(nimal)}`);
      const words = word('Two');
      assert.ok(nimal.yMinMm < words.yMinMm, 'the payee above the amount in words');
      await waitFor(async () => (await app.execute("return document.getElementById('field-payee').value")) === '', { what: 'the form reset' });
    });

    test(`${code}: Escape closes the voucher dialog from its first field`, async () => {
      await chooseLanguage(code);
      await app.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.includes('(Alt+R)')).click()");
      await waitFor(() => has('.reports-modal .rpt-act--voucher'), { what: 'the reports dialog with its rows', timeout: 20000 });
      const openVoucher = async () => {
        await app.execute("document.querySelector('.reports-modal .rpt-act--voucher').click()");
        await waitFor(() => app.execute("return document.activeElement?.classList.contains('voucher-desc') ?? false"), { what: 'the focused description' });
      };
      await openVoucher();
      await pressEscape();
      await waitFor(async () => !(await has('.voucher-create')), { what: 'the voucher dialog to close' });
      assert.ok(await has('.reports-modal'), 'one Escape closes one layer');

      // With suggestions shown, the first Escape is theirs and the next one closes the dialog.
      await openVoucher();
      await app.execute(`${SET_ELEMENT} setElement(document.activeElement, 'statio');`);
      await waitFor(() => has('.voucher-suggestions'), { what: 'the suggestions' });
      await pressEscape();
      await waitFor(async () => !(await has('.voucher-suggestions')), { what: 'the suggestions to close' });
      assert.ok(await has('.voucher-create'), 'the dialog stays while its suggestions close');
      await new Promise((r) => setTimeout(r, 300));
      await pressEscape();
      await waitFor(async () => !(await has('.voucher-create')), { what: 'the voucher dialog to close after its suggestions' });

      await pressEscape();
      await waitFor(async () => !(await has('.reports-modal')), { what: 'the reports dialog to close' });
    });
  }

  test('a printer removed from the system is told in words in each language', async () => {
    await lp('-p', GONE.replaceAll(' ', '_'), '-E', '-v', 'file:///dev/null');
    // The profile keeps the name the system had for it.
    const queue = GONE.replaceAll(' ', '_');
    await useTestPrinter(app, queue);
    await lp('-x', queue);
    for (const code of Object.keys(LANGUAGES)) {
      await chooseLanguage(code);
      if (code === 'en') await app.execute(`${SET_INPUT} setInput('field-amount', '3100'); setInput('field-payee', 'Nimal Perera');`);
      // The print dialog that follows the failed silent print is cancelled.
      assert.equal(await sendToInstance(env, { kind: 'dialog-answer', path: null }), 'ok');
      await printAndConfirm();
      const text = await waitFor(async () => ((await popupText()).includes(queue) ? popupText() : false), { what: `the not-printed message in ${code}`, timeout: 30000 });
      const [gone, cancelled] = REMOVED[code].map((s) => s.replaceAll(GONE, queue));
      assert.ok(text.includes(gone), `${code}: ${text}`);
      assert.ok(text.includes(cancelled), `${code}: ${text}`);
      assert.doesNotMatch(text, /ERR_|[{}]{2}/);
      await app.execute("document.querySelector('.vk-popup-card .vk-btn--outline').click()");
      await waitFor(async () => (await popupText()) === '', { what: 'the message to close' });
    }
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    const { stdout } = await run('sqlite3', ['-readonly', db, 'SELECT message FROM error_logs ORDER BY id'], { env: env.env, timeout: 10000 });
    assert.ok(stdout.includes(`Silent print to "${queue}" failed (ERR_PRINTER_UNAVAILABLE)`), `the code stays in the error log: ${stdout}`);
    await reloadMainWindow(app);
  });
});
