// The master PIN in the real program: a PIN is set, a cheque printed a moment ago is deleted
// under it, one older than five minutes is refused, five wrong PINs lock it, and the recovery
// request code survives a restart unchanged (same pending request, same installation); and, in
// the build with the test keys, a forgotten PIN is replaced through a signed response.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { identifier, startApp, startEnvironment, testKeysBinary, withTimeout } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const run = promisify(execFile);
const signTool = process.env.VESK_TEST_SIGN ?? path.resolve(here, '../../build/tests/vesk_test_sign');
const recoveryKey = path.resolve(here, '../keys/recovery_test_2.key');

const cheque = (chequeNo) => ({ issueDate: '2026-01-05', payee: 'Nimal Perera', bank: 'Sampath Bank', chequeNo, amount: 2500 });

describe('the master PIN guards deletions', () => {
  let env;
  let app;
  const idOf = async (chequeNo) => {
    const found = await app.invoke('find_cheque_no', { bank: 'Sampath Bank', chequeNo });
    assert.ok(found.ok, JSON.stringify(found));
    return found.ok.id;
  };

  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('set, delete a fresh cheque, refuse an old one, lock after five wrong PINs, keep the request across a restart', async () => {
    assert.deepEqual(await app.invoke('set_master_pin', { newPin: ' 246810 ', oldPin: null }), { ok: null });
    assert.deepEqual((await app.invoke('master_pin_status')).ok, {
      isSet: true,
      needsUpgrade: false,
      signedRecoveryAvailable: true,
      lockedSeconds: 0,
    });

    assert.deepEqual(await app.invoke('save_cheque', cheque('100001')), { ok: null });
    const fresh = await idOf('100001');
    assert.deepEqual(await app.invoke('delete_cheque_secure', { id: fresh, pin: '246810' }), { ok: null });
    assert.deepEqual(await app.invoke('find_cheque_no', { bank: 'Sampath Bank', chequeNo: '100001' }), { ok: null });

    assert.deepEqual(await app.invoke('save_cheque', cheque('100002')), { ok: null });
    const old = await idOf('100002');
    const code = await app.invoke('pin_recovery_request_code');
    assert.match(code.ok, /^([A-Z2-7]{5}-)+[A-Z2-7]{1,5}$/);
    await app.stop();
    app = undefined;

    // Make the second cheque ten minutes old in the register, as if printed then.
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    const tenMinutesAgo = new Date(Date.now() - 10 * 60 * 1000).toISOString();
    await withTimeout(run('sqlite3', [db, `UPDATE cheques SET created_at = '${tenMinutesAgo}' WHERE id = ${Number(old)}`]), 10000, 'sqlite3');

    app = await startApp(env);
    assert.deepEqual(await app.invoke('pin_recovery_request_code'), code, 'same request and same installation after a restart');
    assert.deepEqual(await app.invoke('delete_cheque_secure', { id: old, pin: '246810' }), { error: 'ERR_DELETE_WINDOW_EXPIRED' });
    assert.equal(await idOf('100002'), old);

    for (let i = 1; i <= 4; i++) {
      assert.deepEqual(await app.invoke('verify_master_pin', { pin: '135791' }), { error: 'ERR_PIN_INVALID' }, `wrong PIN ${i}`);
    }
    assert.deepEqual(await app.invoke('verify_master_pin', { pin: '135791' }), { error: 'ERR_PIN_LOCKED:300' });
    const locked = await app.invoke('delete_saved_payee', { name: 'Nimal Perera', pin: '246810' });
    assert.match(locked.error, /^ERR_PIN_LOCKED:(29\d|300)$/);
    assert.ok((await app.invoke('master_pin_status')).ok.lockedSeconds > 0);
  });
});

describe('a forgotten PIN', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { program: testKeysBinary });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('is replaced through the response support signs for the request code', async () => {
    assert.deepEqual(await app.invoke('set_master_pin', { newPin: '111111' }), { ok: null });
    const code = (await app.invoke('pin_recovery_request_code')).ok;
    const { stdout } = await withTimeout(run(signTool, ['recovery', recoveryKey, 'VESK-PIN-RECOVERY-V1', code]), 10000, 'the signing tool');
    // Typed back the way a person reads it out: lower case in groups.
    const typed = stdout.trim().toLowerCase().match(/.{1,5}/g).join('-');
    assert.deepEqual(await app.invoke('pin_recovery_reset', { responseCode: typed, newPin: '222222' }), { ok: null });
    assert.deepEqual(await app.invoke('verify_master_pin', { pin: '222222' }), { ok: null });
    assert.deepEqual(await app.invoke('pin_recovery_reset', { responseCode: typed, newPin: '333333' }), { error: 'ERR_RECOVERY_NO_REQUEST' });
  });
});
