// The real program under bad input and faults: texts with NUL come back whole, unsendable
// arguments are refused at once, a replaced postMessage never sees the key, the window keeps our
// page, slow peers on the instance socket hold nothing up, a long list is fetched once and no
// other address is served, and the page comes back after its process is killed.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { connect } from 'node:net';
import { promisify } from 'node:util';
import path from 'node:path';

import { identifier, isRunning, sendToInstance, sleep, startApp, startEnvironment, waitFor, webProcessOf } from './harness.mjs';

const webProcess = (app) => webProcessOf(app.pid);

// Milliseconds of one get_app_version round trip, measured in the page.
async function roundTrip(app) {
  return app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const t0 = performance.now();
    window.__VESK_IPC__.invoke('get_app_version', {}).then(() => done(performance.now() - t0), (e) => done(String(e)));`);
}

const run = promisify(execFile);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

describe('the shell under bad input and faults', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('error texts holding a NUL reach the page whole', async () => {
    const cheque = { issueDate: '2026-12-19', payee: 'A', bank: 'Bank of Ceylon', chequeNo: '7\u00008', amount: 10 };
    assert.deepEqual(await app.invoke('save_cheque', cheque), { ok: null });
    const cases = [
      ['get_vouchers\u0000x', {}, 'Command get_vouchers\u0000x not found'],
      ['plugin:fs|x\u0000y', {}, 'fs|x\u0000y not allowed for window "main"'],
      ['save_cheque', cheque, 'This cheque number (7\u00008) has already been printed for Bank of Ceylon'],
      ['get_due_cheques', { from: '12\u00003', to: '2026-12-31' }, 'Invalid date: 12\u00003'],
    ];
    for (const [command, args, text] of cases) {
      const r = await app.invoke(command, args);
      assert.ok(r.error?.startsWith(text), `${JSON.stringify(command)}: ${JSON.stringify(r)}`);
    }
  });

  test('arguments that cannot travel are refused at once, and the bridge goes on', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      let deep = [];
      for (let i = 0; i < 40000; i++) deep = [deep];
      const ipc = window.__VESK_IPC__;
      const settle = (p) => p.then((ok) => ({ ok }), (error) => ({ error: String(error) }));
      const t0 = performance.now();
      Promise.all([
        settle(ipc.invoke('save_payment_voucher', { chequeId: 1, data: { f() {} } })),
        settle(ipc.invoke('save_payment_voucher', { chequeId: 1, data: Symbol('s') })),
        settle(ipc.invoke('restore_cheques', { records: deep })),
      ]).then((answers) => done({ answers, ms: performance.now() - t0 }));`);
    for (const a of r.answers) assert.match(a.error ?? '', /cannot be sent/, JSON.stringify(a));
    assert.ok(r.ms < 5000, `${r.ms} ms`);
    assert.deepEqual(await app.invoke('get_app_version'), { ok: '2.1.0' });
  });

  test('a postMessage replaced by a page script never sees the key', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const handler = window.webkit.messageHandlers.vesk;
      const seen = [];
      const spy = function (m) { seen.push(JSON.stringify(m)); return Promise.resolve('"spied"'); };
      handler.postMessage = spy;
      Object.getPrototypeOf(handler).postMessage = spy;
      window.__VESK_IPC__.invoke('get_app_version', {}).then(
        (v) => done({ v, seen }), (e) => done({ e: String(e), seen }));`);
    assert.deepEqual(r, { v: '2.1.0', seen: [] });
  });

  test('the window keeps our page: about:blank is refused, by address or by refresh', async () => {
    await app.execute(`window.__marker = 'still here'; location.href = 'about:blank';`);
    await sleep(500);
    assert.equal(await app.execute('return window.__marker'), 'still here');
    await app.execute(`
      const meta = document.createElement('meta');
      meta.httpEquiv = 'refresh';
      meta.content = '0;url=about:blank';
      document.head.appendChild(meta);`);
    await sleep(1500);
    assert.equal(await app.execute('return location.href + " " + window.__marker'), 'vesk://localhost/index.html still here');
  });

  test('idle and trickling peers on the instance socket do not hold up a command', async () => {
    const baseline = [];
    for (let i = 0; i < 5; i++) baseline.push(await roundTrip(app));
    const socket = path.join(env.dirs.runtime, `${identifier}.sock`);
    const peers = [];
    for (let i = 0; i < 6; i++) {
      const c = connect(socket);
      c.on('error', () => {});
      peers.push(c);
    }
    const trickle = setInterval(() => peers[5].write('{'), 20);
    try {
      await sleep(200);
      const loaded = [];
      for (let i = 0; i < 5; i++) loaded.push(await roundTrip(app));
      assert.ok(median(loaded) < median(baseline) + 100, `baseline ${baseline} with peers ${loaded}`);
    } finally {
      clearInterval(trickle);
      for (const c of peers) c.destroy();
    }
  });

  test('a long list is read once from our own scheme and is the same list; no other address is served', async () => {
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    // Enough rows that the answer is fetched, with quotes, Sinhala and empty creation times.
    await run('sqlite3', [db, `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
      INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
      SELECT '2025-01-' || printf('%02d', 1 + i % 28), 'Payee "' || i || '" සමාගම },{', 'Bank ' || (i % 8), 'L' || i, i * 0.25,
             CASE WHEN i % 100 = 0 THEN '' ELSE '2025-01-01T08:00:00+05:30' END, i % 7 = 0 FROM n;`], { env: env.env });
    const { stdout } = await run('sqlite3', ['-json', db, `SELECT id, issue_date AS date, payee, bank, cheque_no AS chequeNo, amount,
      is_cancelled AS isCancelled, created_at AS createdAt FROM cheques WHERE cheque_no LIKE 'L%' ORDER BY id DESC`], { env: env.env, maxBuffer: 1 << 26 });
    const expected = JSON.parse(stdout).map((r) => ({ ...r, isCancelled: r.isCancelled === 1 }));
    // The CLI's JSON stops at a NUL, so the first test's cheque is compared apart.
    const ours = (rows) => rows.filter((r) => r.chequeNo.startsWith('L'));

    const seen = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const ipc = window.__VESK_IPC__;
      // Which addresses the bridge read its answers from.
      const fetched = [];
      const text = Response.prototype.text;
      Response.prototype.text = function () {
        fetched.push(this.url);
        return text.call(this);
      };
      const parts = [];
      const first = (rows, items) => parts.push({ rows, items });
      Promise.all([ipc.invoke('get_cheques_range', { from: null, to: null }, { first }), ipc.invoke('get_cheques', {})]).then(
        async ([range, all]) => {
          Response.prototype.text = text;
          const early = parts.map((p) => ({ n: p.rows.length, items: p.items, prefix: JSON.stringify(p.rows) === JSON.stringify(range.slice(0, p.rows.length)) }));
          const again = await Promise.all(fetched.map((u) => fetch(u).then((r) => r.status)));
          const unknown = await fetch('/.answers/' + '0'.repeat(64)).then((r) => r.status);
          done({ range, all, fetched, again, unknown, early });
        },
        (e) => done({ error: String(e) }));`);
    assert.equal(seen.error, undefined);
    assert.equal(seen.range.length, expected.length + 1);
    assert.deepEqual(ours(seen.range), expected);
    assert.equal(seen.range.at(-1).chequeNo, '7\u00008');
    assert.deepEqual(seen.all, seen.range);
    // The first rows came early, and they are the list's own first rows.
    assert.equal(seen.early.length, 1);
    assert.ok(seen.early[0].n > 100 && seen.early[0].n < seen.range.length, JSON.stringify(seen.early));
    assert.deepEqual(seen.early[0], { n: seen.early[0].n, items: seen.range.length, prefix: true });
    // Read as a stream, the list is not read through text(): only get_cheques was.
    assert.equal(seen.fetched.length, 1, 'get_cheques was fetched');
    for (const url of seen.fetched) assert.match(url, /^vesk:\/\/localhost\/\.answers\/[0-9a-f]{64}$/);
    assert.deepEqual(seen.again, [404]);
    assert.equal(seen.unknown, 404);
  });

  // Last: WebKitWebDriver ends its session when the page's process dies, so from here on the
  // program is watched from outside: its web process, and the error log the page writes to.
  test('the page comes back after its process is killed; a second kill soon after shows a plain page', async () => {
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    const log = async () => {
      const { stdout } = await run('sqlite3', ['-readonly', db, 'SELECT message FROM error_logs ORDER BY id'], { env: env.env });
      return stdout.split('\n').filter(Boolean);
    };
    // The page's own trace: the tray's update check fails here (no network) and the page logs it.
    const fromPage = async () => (await log()).filter((m) => !m.startsWith("The page's process ended")).length;
    const pageAnswers = async (atLeast) => {
      assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'updates' }), 'ok');
      return waitFor(async () => (await fromPage()) >= atLeast, { timeout: 20000, what: 'the page to log its update check' })
        .then(() => true, () => false);
    };
    assert.ok(await pageAnswers(1), 'the page before the kill');
    const before = await fromPage();

    const first = await webProcess(app);
    assert.ok(first, 'the web process');
    process.kill(first, 'SIGKILL');
    await waitFor(async () => (await webProcess(app)) !== undefined && (await webProcess(app)) !== first, {
      timeout: 10000,
      what: 'a new web process',
    });
    // Loaded again: its listeners are back and its calls answered.
    await waitFor(() => pageAnswers(before + 1), { timeout: 30000, what: 'the page to be back' });
    assert.deepEqual(await log().then((l) => l.filter((m) => m.startsWith("The page's process ended"))), [
      "The page's process ended (crashed); the page was loaded again",
    ]);

    const settled = await fromPage();
    process.kill(await webProcess(app), 'SIGKILL');
    await waitFor(async () => (await log()).some((m) => m.includes('was not loaded again')), {
      timeout: 10000,
      what: 'the second end in the log',
    });
    // The plain page in its place runs no script: the tray's check reaches no page.
    await sleep(1000);
    assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'updates' }), 'ok');
    await sleep(4000);
    assert.equal(await fromPage(), settled);
    assert.ok(await isRunning(app.pid), 'the program runs on');
  });
});
