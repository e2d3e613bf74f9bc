// The diagnostics dialog in the real program (this machine's printers, the register's counts, copy
// and save), and the older-copy offer fed from a registry file with a stand-in uninstaller.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';

import { sendToInstance, startApp, startEnvironment, waitFor } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';

const run = promisify(execFile);
const CODE = '{6A1B2C3D-1111-2222-3333-444455556666}';

const clickButton = (app, selector, text) =>
  app.execute(
    `const b = [...document.querySelectorAll(arguments[0])].find((x) => x.innerText.trim() === arguments[1]);
     if (!b) return false; b.click(); return true;`,
    selector,
    text,
  );

describe('diagnostics', () => {
  let printer;
  let env;
  let app;

  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    await waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), { timeout: 20000, what: 'the main window' });
    for (const no of ['000501', '000502'])
      assert.deepEqual(
        await app.invoke('save_cheque', { issueDate: '2026-12-19', payee: 'Nimal', bank: 'BOC', chequeNo: no, amount: 100 }),
        { ok: null },
      );
    assert.deepEqual(await app.invoke('log_system_error', { message: 'e2e probe\nsecond line' }), { ok: null });
  });

  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('opens from the support popup with this machine\'s printers and the register\'s counts', async () => {
    await app.execute("document.querySelector('.support-btn').click()");
    await waitFor(() => clickButton(app, '.vk-popup-card button', 'Diagnostics'), { what: 'the support popup' });
    const text = await waitFor(
      async () => {
        const t = await app.execute("const d = document.querySelector('.diag-modal'); return d ? d.innerText : ''");
        return t.includes('2 cheques') ? t : false;
      },
      { timeout: 20000, what: 'the diagnostics summary' },
    );
    assert.match(text, new RegExp(`Windows printers: .*${printer.queue}`));
    assert.match(text, /WebKitGTK \d+\.\d+\.\d+/);
    assert.match(text, /1 record\(s\)/);
  });

  test('Copy puts the report on the clipboard; Save writes it where the user chose', async () => {
    assert.ok(await clickButton(app, '.diag-modal button', 'Copy report'));
    await waitFor(() => app.execute("return (document.querySelector('.diag-status.ok') || {}).innerText || false"), { what: 'the copied status' });
    const { stdout } = await run('xclip', ['-selection', 'clipboard', '-o'], { env: { ...process.env, DISPLAY: env.env.DISPLAY }, timeout: 10000 });
    assert.match(stdout, /^Vesk Diagnostics Report\r\n/);
    assert.match(stdout, /Cheques: 2 \(cancelled: 0\)\r\n/);
    assert.match(stdout, /e2e probe second line\r\n/);

    const target = path.join(env.dirs.home, 'diag.txt');
    assert.equal(await sendToInstance(env, { kind: 'dialog-answer', path: target }), 'ok');
    assert.ok(await clickButton(app, '.diag-modal button', 'Save report…'));
    await waitFor(() => app.execute("return !!document.querySelector('.diag-path')"), { what: 'the saved status' });
    const saved = await readFile(target, 'utf8');
    assert.equal(saved, stdout);
  });
});

describe('an older installed copy', () => {
  let env;
  let app;
  let standIn;

  before(async () => {
    env = await startEnvironment({ notifications: false });
    standIn = path.join(env.dirs.root, 'programs');
    await mkdir(standIn);
    const script = path.join(standIn, 'msiexec.exe');
    await writeFile(script, '#!/bin/sh\nprintf \'%s\\n\' "$@" > "$(dirname "$0")/args"\nexit 0\n');
    await chmod(script, 0o755);
    const registry = path.join(env.dirs.root, 'registry.json');
    await writeFile(
      registry,
      JSON.stringify({
        [`HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CODE}`]: {
          DisplayName: 'Vesk Cheque Writing and Printing',
          Publisher: 'Orvantix',
          UninstallString: `MsiExec.exe /X${CODE}`,
          DisplayVersion: '1.9.2',
          InstallLocation: 'C:\\Program Files\\Vesk\\',
        },
      }),
    );
    app = await startApp(env, { extraEnv: { VESK_REGISTRY_FILE: registry, VESK_UNINSTALLER_DIR: standIn } });
  });

  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('is offered a few seconds after start and removed through the uninstaller', async () => {
    const message = await waitFor(() => app.execute("const d = document.querySelector('.oldmsi-modal'); return d ? d.innerText : false"), {
      timeout: 20000,
      what: 'the older-copy dialog',
    });
    assert.match(message, /version 1\.9\.2/);
    assert.ok(await clickButton(app, '.oldmsi-modal button', 'Remove old copy'));
    const done = await waitFor(() => app.execute("const p = document.querySelector('.vk-popup-card'); return p ? p.innerText : false"), {
      timeout: 20000,
      what: 'the outcome popup',
    });
    assert.match(done, /The old copy was removed/);
    assert.equal(await readFile(path.join(standIn, 'args'), 'utf8'), `/x\n${CODE}\n/passive\n/norestart\n`);
    assert.equal(await app.execute("return !!document.querySelector('.oldmsi-modal')"), false);
  });
});
