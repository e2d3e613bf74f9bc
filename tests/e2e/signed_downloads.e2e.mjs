// Signed downloads in the real program (built with the test trust anchors): a banks document
// from the local HTTPS server is fetched and verified; a tampered copy is refused.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { startApp, startEnvironment, testKeysBinary } from './harness.mjs';
import { startHttpsServer } from '../support/https_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const signTool = process.env.VESK_TEST_SIGN ?? path.resolve(here, '../../build/tests/vesk_test_sign');
const testKey = path.resolve(here, '../keys/profiles_test.key');

const banks = JSON.stringify({ version: 4, banks: [{ name: 'Test Bank', layout: { payee: { x: 20, y: 18 } } }] }) + '\n';

describe('signed profile lists', () => {
  let root;
  let server;
  let env;
  let app;
  before(async () => {
    root = await mkdtemp(path.join(os.tmpdir(), 'vesk-signed-'));
    await writeFile(path.join(root, 'bank-profiles.json'), banks);
    await promisify(execFile)(signTool, [
      'sign', testKey, 'VESK-PROFILES-V1', 'banks',
      path.join(root, 'bank-profiles.json'), path.join(root, 'bank-profiles.json.sig'),
    ]);
    server = await startHttpsServer({ root });
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, {
      args: ['--minimized'],
      program: testKeysBinary,
      extraEnv: { VESK_TEST_HTTPS_PORT: String(server.port) },
    });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await server?.close();
    if (root) await rm(root, { recursive: true, force: true });
  });

  test('a signed banks document is fetched and verifies again from its stored copy', async () => {
    const fetched = await app.invoke('fetch_remote_profiles', { kind: 'banks' });
    assert.ok(fetched.ok, JSON.stringify(fetched));
    assert.equal(fetched.ok.body, banks);
    assert.match(fetched.ok.sig, /^[A-Za-z0-9+/]{86}==\n$/);
    assert.deepEqual(await app.invoke('verify_remote_profiles', { kind: 'banks', ...fetched.ok }), { ok: true });
    assert.deepEqual(await app.invoke('verify_remote_profiles', { kind: 'printers', ...fetched.ok }), { ok: false });
    const tampered = { ...fetched.ok, body: fetched.ok.body.replace('"x":20', '"x":21') };
    assert.deepEqual(await app.invoke('verify_remote_profiles', { kind: 'banks', ...tampered }), { ok: false });
  });

  test('a tampered document on the server is refused, a missing one reports its status', async () => {
    await writeFile(path.join(root, 'bank-profiles.json'), banks.replace('"x":20', '"x":21'));
    assert.deepEqual(await app.invoke('fetch_remote_profiles', { kind: 'banks' }), { error: 'invalid signature' });
    assert.deepEqual(await app.invoke('fetch_remote_profiles', { kind: 'printers' }), { error: 'HTTP 404' });
    assert.deepEqual(await app.invoke('fetch_remote_profiles', { kind: 'Banks' }), { error: 'unknown profile kind' });
  });
});
