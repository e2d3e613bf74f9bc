// The maker's bank layout updates in the real program (built with the test trust anchors),
// against the local HTTPS server: a signed banks document with a new payee position for a bank
// that has cheques is downloaded and offered; Undo puts the old position back on the printed
// cheque, a tampered document changes nothing, and an applied update moves the printed payee.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { identifier, startApp, startEnvironment, testKeysBinary, waitFor } from './harness.mjs';
import { startHttpsServer } from '../support/https_server.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { near, reloadMainWindow, SET_INPUT, useTestPrinter } from './main_window_helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const run = promisify(execFile);
const signTool = process.env.VESK_TEST_SIGN ?? path.resolve(here, '../../build/tests/vesk_test_sign');
const testKey = path.resolve(here, '../keys/profiles_test.key');

const BANK = 'HNB';
const BUILT_IN_PAY = { left: 14, top: 21 };
const banksDoc = (version, pay) => JSON.stringify({ schemaVersion: 1, version, banks: { [BANK]: { payLeft: pay.left, payTop: pay.top, verified: true } } });

const DIALOG_CSS = '[role="dialog"][aria-label="Updated bank layout"]';
const DIALOG = `document.querySelector('${DIALOG_CSS}')`;

describe('bank layout updates from the maker', () => {
  let root;
  let server;
  let printer;
  let env;
  let app;
  let chequeNo = 100;
  let printedBefore;

  const serve = async (body, { tamper = false } = {}) => {
    const doc = path.join(root, 'bank-profiles.json');
    await writeFile(doc, body);
    await run(signTool, ['sign', testKey, 'VESK-PROFILES-V1', 'banks', doc, `${doc}.sig`]);
    if (tamper) await writeFile(doc, body.replace(`"version":`, `"version": `));
  };
  const setting = async (key) => (await app.invoke('get_app_setting', { key, defaultVal: '' })).ok;
  const errorLog = async () => {
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    const { stdout } = await run('sqlite3', ['-readonly', db, 'SELECT message FROM error_logs ORDER BY id']);
    return stdout.split('\n').filter(Boolean);
  };
  const reload = () => reloadMainWindow(app);
  const offered = (timeout) =>
    waitFor(() => app.execute(`const d = ${DIALOG}; return d ? d.innerText : false;`), { timeout, what: 'the bank update offer' });
  const popupText = () => app.execute("const p = document.querySelector('.vk-popup-card'); return p ? p.innerText : ''");
  const press = (scope, label) =>
    waitFor(
      () => app.execute(`const b = [...document.querySelectorAll(arguments[0] + ' button')].find((x) => x.textContent.trim() === arguments[1] && !x.disabled);
        if (b) b.click(); return !!b;`, scope, label),
      { what: `the button "${label}"` },
    );
  const previewPayee = () => app.execute("const el = document.querySelector('.cheque-print-wrapper .cheque-payee'); return el ? [el.style.left, el.style.top] : null;");

  // Prints a cheque for the bank: where the preview places the payee, and where it landed on paper.
  const printCheque = async (payee) => {
    chequeNo += 1;
    await app.execute(`${SET_INPUT} setInput('field-amount', '2500'); setInput('field-payee', arguments[0]); setInput('field-cheque-no', arguments[1]);`, payee, String(chequeNo));
    const [left, top] = await previewPayee();
    const shown = { left, top };
    const jobsBefore = await printer.completedJobs();
    await app.execute("document.getElementById('print-cheque-btn').click()");
    await press('.vk-popup-card', 'Confirm & Print');
    // A loaded machine can keep the print filters busy for a while.
    await printer.waitForJobs(jobsBefore + 1, 60000).catch(async (e) => {
      const { stdout } = await run('lpstat', ['-W', 'all', '-o'], { env: { ...process.env, ...printer.env } }).catch((x) => ({ stdout: String(x) }));
      const rows = (await app.invoke('get_cheques_range', {})).ok?.length;
      throw new Error(`${e.message}; popup: "${await popupText()}"; error log: ${(await errorLog()).join(' | ')}; cheques: ${rows}; queue: ${stdout}`);
    });
    const page = await printer.lastPage();
    const word = page.words.find((w) => w.text === payee.split(' ')[0]);
    assert.ok(word, `payee not printed: ${page.words.map((w) => w.text).join(' ')}`);
    return { shown, printed: { x: word.xMinMm, y: word.yMinMm } };
  };

  before(async () => {
    root = await mkdtemp(path.join(os.tmpdir(), 'vesk-remote-'));
    await serve(banksDoc(2, { left: 30, top: 25 }));
    server = await startHttpsServer({ root });
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { program: testKeysBinary, extraEnv: { ...printer.env, VESK_TEST_HTTPS_PORT: String(server.port) } });
    await useTestPrinter(app, printer.queue, { default_bank: BANK });
    // Only banks that already have cheques are offered updates.
    const today = new Date().toISOString().slice(0, 10);
    assert.deepEqual(await app.invoke('save_cheque', { issueDate: today, payee: 'First Payee', bank: BANK, chequeNo: String(chequeNo), amount: 10 }), { ok: null });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
    await server?.close();
    if (root) await rm(root, { recursive: true, force: true });
  });

  test('a downloaded update is offered; Undo puts the old payee position back on the printed cheque', async () => {
    // Nothing is stored yet: the offer comes after the download 30 s after start.
    assert.match(await offered(60000), /Updated layout for HNB available from Orvantix\./);
    assert.equal(JSON.parse(await setting('remote_bank_profiles')).body, banksDoc(2, { left: 30, top: 25 }));
    await press(DIALOG_CSS, 'Apply');
    await waitFor(async () => /HNB now uses the updated layout/.test(await popupText()), { what: 'the applied note' });
    await press('.vk-popup-card', 'Undo');
    await waitFor(async () => /HNB is back to its previous layout\./.test(await popupText()), { what: 'the undone note' });
    await press('.vk-popup-card', 'OK');
    assert.deepEqual(JSON.parse(await setting('remote_bank_state')).undone, { [BANK]: 2 });

    const { shown, printed } = await printCheque('Nimal Perera');
    printedBefore = printed;
    assert.deepEqual([shown.left, shown.top], [`${BUILT_IN_PAY.left}mm`, `${BUILT_IN_PAY.top}mm`]);
    near(printed.x, BUILT_IN_PAY.left, 'payee from the left', 0.6);
  });

  test('a tampered document is refused and logged, and nothing changes', async () => {
    await serve(banksDoc(3, { left: 40, top: 26 }), { tamper: true });
    const before = await setting('remote_bank_profiles');
    await reload();
    await waitFor(async () => (await errorLog()).includes('Remote banks profiles ignored: invalid signature.'), { timeout: 60000, what: 'the refusal in the log' });
    assert.equal(await setting('remote_bank_profiles'), before);
    assert.equal(await app.execute(`return !!${DIALOG}`), false);
    await app.execute(`${SET_INPUT} setInput('field-payee', 'Still There');`);
    assert.deepEqual(await previewPayee(), [`${BUILT_IN_PAY.left}mm`, `${BUILT_IN_PAY.top}mm`]);
  });

  test('a newer signed document is offered again, and once applied the cheque prints the moved payee', async () => {
    // Stored as if downloaded earlier: its signature is checked again when the page starts.
    const body = banksDoc(3, { left: 40, top: 26 });
    await serve(body);
    const sig = await readFile(path.join(root, 'bank-profiles.json.sig'), 'utf8');
    assert.deepEqual(await app.invoke('save_app_setting', { key: 'remote_bank_profiles', value: JSON.stringify({ body, sig }) }), { ok: null });
    await reload();
    await offered(20000);
    await press(DIALOG_CSS, 'Apply');
    await waitFor(async () => /HNB now uses the updated layout/.test(await popupText()), { what: 'the applied note' });
    await press('.vk-popup-card', 'OK');
    assert.equal(JSON.parse(await setting('remote_bank_state')).applied[BANK].version, 3);

    const { shown, printed } = await printCheque('Nimal Perera');
    assert.deepEqual([shown.left, shown.top], ['40mm', '26mm']);
    near(printed.x, 40, 'payee from the left', 0.6);
    // On paper it moved by what the update changed.
    near(printed.x - printedBefore.x, 40 - BUILT_IN_PAY.left, 'the move to the right', 0.3);
    near(printed.y - printedBefore.y, 26 - BUILT_IN_PAY.top, 'the move down', 0.3);
    // The pin of the bank in use follows the update, so a restart prints the same.
    assert.equal(JSON.parse(await setting('bank_defaults_in_use'))[BANK].payLeft, 40);
  });
});
