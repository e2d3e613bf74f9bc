// Backups from the settings dialog in the real program: the register written to a file, a
// cheque deleted, the file restored under the master PIN, and the register is as before with the
// safety copy of the database on disk; a file whose payee holds a lone surrogate restores whole;
// a templates file restored prints with its layout on the CUPS test printer.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';
import { useTestPrinter } from './main_window_helpers.mjs';

const BANK = 'HNB';
const PIN = '246810';

async function filesUnder(dir, test) {
  const out = [];
  for (const entry of await readdir(dir, { withFileTypes: true }).catch(() => [])) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...(await filesUnder(full, test)));
    else if (test(entry.name)) out.push(full);
  }
  return out;
}

describe('backups from the settings dialog', () => {
  let printer;
  let env;
  let app;
  let backups;
  const clickButton = (text, what = text) =>
    waitFor(
      () => app.execute("const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === arguments[0] && !x.disabled); if (b) b.click(); return !!b;", text),
      { what },
    );
  const popupText = () => app.execute("return document.querySelector('.settings-popup')?.innerText ?? ''");
  const waitPopup = (text) => waitFor(async () => (await popupText()).includes(text), { what: `the popup "${text}"`, timeout: 20000 });
  const answerNextDialog = (file) => sendToInstance(env, { kind: 'dialog-answer', path: file });
  const register = async () => {
    const rows = await app.invoke('get_cheques', {});
    assert.ok(rows.ok, JSON.stringify(rows));
    return rows.ok.map(({ id, date, payee, bank, chequeNo, amount, isCancelled }) => ({ id, date, payee, bank, chequeNo, amount, isCancelled })).sort((a, b) => a.id - b.id);
  };
  const typePin = (pin) =>
    waitFor(
      () =>
        app.execute(
          `const el = document.querySelector('.settings-purge-dialog input[type=password]');
           if (!el) return false;
           Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, arguments[0]);
           el.dispatchEvent(new Event('input', { bubbles: true }));
           return true;`,
          pin,
        ),
      { what: 'the PIN field' },
    );
  const restoreWithPin = async (file, records) => {
    await answerNextDialog(file);
    await clickButton('Restore Database');
    await waitFor(() => app.execute("return document.querySelector('[role=alertdialog]')?.innerText.includes(arguments[0]) ?? false", `Cheque records: ${records}`), { what: 'the confirmation' });
    await clickButton('Restore');
    await waitFor(() => app.execute("return document.querySelector('[role=alertdialog]')?.innerText.includes('Confirm Database Restore') ?? false"), { what: 'the PIN prompt' });
    await typePin(PIN);
    await clickButton('Verify & Restore');
    await waitPopup('Restore completed.');
  };
  const openDbTab = async () => {
    await app.execute("document.querySelector('.titlebar-btn[title=\"Settings\"]').click()");
    await waitFor(() => app.execute("const tab = [...document.querySelectorAll('.settings-tab')].find((b) => b.textContent.trim() === 'DB Operations'); if (tab) tab.click(); return !!document.querySelector('.settings-database');"), {
      what: 'the DB Operations tab',
      timeout: 20000,
    });
  };

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await useTestPrinter(app, printer.queue, { default_bank: BANK });
    for (const [payee, chequeNo, amount] of [['Nimal Perera', '100001', 1500], ['Kamal Silva', '100002', 2750.5]]) {
      const saved = await app.invoke('save_cheque', { issueDate: '2026-12-18', payee, bank: BANK, chequeNo, amount });
      assert.deepEqual(saved, { ok: null });
    }
    assert.ok((await app.invoke('set_master_pin', { newPin: PIN, oldPin: null })).ok !== undefined);
    backups = (await app.invoke('ensure_backup_dir', {})).ok;
    assert.ok(backups, 'the backup folder');
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('a database backup restores a deleted cheque, its voucher and payees under the master PIN, after a safety copy', async () => {
    const before = await register();
    assert.equal(before.length, 2);
    assert.deepEqual(await app.invoke('save_payment_voucher', { chequeId: before[1].id, data: { vchNo: 'VCH-E2E-1', lines: [] } }), { ok: null });
    assert.deepEqual(await app.invoke('add_saved_payee', { name: 'Saved Only' }), { ok: null });
    await openDbTab();
    const file = path.join(backups, 'e2e_register.json');
    await answerNextDialog(file);
    await clickButton('Backup Database');
    await waitPopup('Full backup saved successfully!');
    const written = JSON.parse(await readFile(file, 'utf8'));
    assert.equal(written.backupType, 'Vesk Database Backup');
    assert.equal(written.records.length, 2);
    await clickButton('OK');

    const deleted = await app.invoke('delete_cheque_secure', { id: before[1].id, pin: PIN });
    assert.ok(deleted.ok !== undefined, JSON.stringify(deleted));
    assert.equal((await register()).length, 1);
    assert.ok((await app.invoke('delete_saved_payee', { name: 'Saved Only', pin: PIN })).ok !== undefined);

    await restoreWithPin(file, 2);
    assert.match(await popupText(), /New cheques added: 1/);
    assert.deepEqual(await register(), before);
    const vouchers = (await app.invoke('get_vouchers', {})).ok;
    assert.equal(vouchers[String(before[1].id)]?.vchNo, 'VCH-E2E-1');
    assert.ok((await app.invoke('get_saved_payees', {})).ok.includes('Saved Only'));
    const copies = await filesUnder(env.dirs.data, (name) => name.startsWith('vesk_pre_restore_') && name.endsWith('.sqlite'));
    assert.ok(copies.length >= 1, `pre-restore copies: ${copies.join(', ')}`);
    await clickButton('OK');
  });

  test('a payee holding a lone surrogate restores with everything else in one piece', async () => {
    const file = path.join(backups, 'e2e_surrogate.json');
    const records = [
      { id: null, date: '2026-12-19', payee: 'Broken \ud800 Name', bank: BANK, chequeNo: '100020', amount: 10, isCancelled: false, createdAt: null },
      { id: null, date: '2026-12-19', payee: 'Whole Name', bank: BANK, chequeNo: '100021', amount: 20, isCancelled: false, createdAt: null },
    ];
    // JSON.stringify writes the lone surrogate as the escape \ud800; the page reads it back as one.
    await writeFile(file, JSON.stringify({ backupType: 'Vesk Database Backup', records, savedPayees: ['Broken \ud800 Name'] }));
    await restoreWithPin(file, 2);
    assert.match(await popupText(), /New cheques added: 2/);
    const rows = await register();
    assert.ok(rows.some((r) => r.payee === 'Broken \ufffd Name'), JSON.stringify(rows.map((r) => r.payee)));
    assert.ok(rows.some((r) => r.payee === 'Whole Name'));
    assert.ok((await app.invoke('get_saved_payees', {})).ok.includes('Broken \ufffd Name'));
    await clickButton('OK');
  });

  test('a templates restore re-encodes its pictures and keeps the stored one where the backup holds a bomb', async () => {
    const svg = 'data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciLz4=';
    assert.deepEqual(await app.invoke('save_app_setting', { key: 'branding_settings', value: JSON.stringify({ seal: { file: svg } }) }), { ok: null });
    const onePixel = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
    // Only a header, claiming 60000 x 60000 pixels.
    const ihdr = Buffer.from([0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, 0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0]);
    const bomb = `data:image/png;base64,${Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), ihdr]).toString('base64')}`;
    const file = path.join(backups, 'e2e_pictures.json');
    await writeFile(file, JSON.stringify({ backupType: 'Vesk Templates Backup', branding: { logo: { file: onePixel }, seal: { file: bomb }, companyName: 'Pictures Co' } }));
    await answerNextDialog(file);
    await clickButton('Restore Templates');
    await clickButton('Restore');
    await waitPopup('Bank templates restored successfully!');
    assert.match(await popupText(), /Some pictures in the backup are not readable pictures/);
    const stored = JSON.parse((await app.invoke('get_app_setting', { key: 'branding_settings', defaultVal: '{}' })).ok);
    assert.match(stored.logo.file, /^data:image\/png;base64,[A-Za-z0-9+/]+=*$/);
    assert.equal(stored.seal.file, svg);
    assert.equal(stored.companyName, 'Pictures Co');
    await clickButton('OK');
  });

  test('a restored templates file prints with its layout', async () => {
    const file = path.join(backups, 'e2e_templates.json');
    await mkdir(backups, { recursive: true });
    await writeFile(file, JSON.stringify({ backupType: 'Vesk Templates Backup', layouts: { [BANK]: { payee: { x: 40, y: 30 } } }, bankChequeNos: { [BANK]: '100010' } }));
    await answerNextDialog(file);
    await clickButton('Restore Templates');
    await clickButton('Restore');
    await waitPopup('Bank templates restored successfully!');
    await clickButton('OK');
    await clickButton('Close', 'the dialog closed');
    await waitFor(() => app.execute("return !document.querySelector('.settings-modal')"), { what: 'the dialog to close' });

    await waitFor(async () => (await app.execute("return document.getElementById('field-cheque-no').value")) === '100010', { what: 'the restored cheque number' });
    await app.execute(`
      const setInput = (id, value) => {
        const el = document.getElementById(id);
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
        el.dispatchEvent(new Event('input', { bubbles: true }));
      };
      setInput('field-amount', '900'); setInput('field-payee', 'restored layout');`);
    const jobsBefore = await printer.completedJobs();
    await app.execute("document.getElementById('print-cheque-btn').click()");
    await clickButton('Confirm & Print', 'the confirmation');
    await printer.waitForJobs(jobsBefore + 1, 30000);
    const page = await printer.lastPage();
    const payee = page.words.find((w) => w.text === 'Restored');
    assert.ok(payee, `payee not printed: ${page.words.map((w) => w.text).join(' ')}`);
    assert.ok(Math.abs(payee.xMinMm - 40) <= 0.8, `payee from the left: ${payee.xMinMm}`);
    assert.ok(Math.abs(payee.yMinMm - 30) <= 1.2, `payee from the top: ${payee.yMinMm}`);
  });
});
