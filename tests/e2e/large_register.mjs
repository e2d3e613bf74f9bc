// Benchmark, run by hand: the real program on a register of 100,000 cheques. It prints
//   - start to the ready window, with this register and with an empty one;
//   - Show All: the answer of the unbounded list in the page, the rows painted after the button,
//     the GTK main thread's longest stall during it, and the program's resident memory before and
//     after, beside the same query in the sqlite3 CLI.
// Usage (after scripts/build.sh):  cd tests/e2e && node large_register.mjs [count] [rounds]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { identifier, sendToInstance, sleep, startApp, startEnvironment, waitFor } from './harness.mjs';

const COUNT = Number(process.argv[2] ?? 100000);
const ROUNDS = Number(process.argv[3] ?? 3);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const f = (v) => `${v.toFixed(0)} ms`;
const rssMb = (pid) => {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(status.match(new RegExp(`${key}:\\s+(\\d+)`))[1]);
  return { rss: kb('VmRSS') / 1024, peak: kb('VmHWM') / 1024 };
};

const env = await startEnvironment({ notifications: false });
let app;
// Start to the main window marked ready, timed from before the driver starts the program.
const timedStart = async () => {
  const t0 = performance.now();
  app = await startApp(env);
  await waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), {
    timeout: 60000,
    interval: 20,
    what: 'the main window',
  });
  return performance.now() - t0;
};
try {
  const empty = [];
  for (let i = 0; i < ROUNDS; i++) {
    empty.push(await timedStart());
    await app.stop();
    app = null;
  }
  const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
  execFileSync('sqlite3', [
    db,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
     INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
     SELECT date('2023-01-01', '+' || (i * 1095 / ${COUNT}) || ' days'), 'Payee ' || (i % 3000), 'Bank ' || (i % 8),
            printf('%07d', i), (i % 9973) * 1.25, date('2023-01-01', '+' || (i * 1095 / ${COUNT}) || ' days') || 'T08:00:00+05:30', i % 50 = 0
     FROM n;`,
  ]);
  console.log(`register: ${execFileSync('sqlite3', [db, 'SELECT COUNT(*) FROM cheques']).toString().trim()} cheques`);

  const cli = [];
  for (let i = 0; i < ROUNDS; i++) {
    const t0 = performance.now();
    execFileSync('sqlite3', [db, 'SELECT id, issue_date, payee, bank, cheque_no, amount, is_cancelled, created_at FROM cheques ORDER BY id DESC'], { maxBuffer: 1 << 30 });
    cli.push(performance.now() - t0);
  }

  const full = [];
  for (let i = 0; i < ROUNDS; i++) {
    full.push(await timedStart());
    if (i < ROUNDS - 1) {
      await app.stop();
      app = null;
    }
  }
  console.log(`start to ready window: ${f(median(full))} with ${COUNT} cheques, ${f(median(empty))} with none (anchor: a bare web view with one bridge round trip, 0.46 s in the issue)`);

  await new Promise((r) => setTimeout(r, 2000));
  const before = rssMb(app.pid);
  const answers = [];
  for (let i = 0; i < ROUNDS; i++) {
    answers.push(
      await app.executeAsync(`
        const done = arguments[arguments.length - 1];
        const t0 = performance.now();
        window.__VESK_IPC__.invoke('get_cheques_range', { from: null, to: null }).then(
          (rows) => done(rows.length === ${COUNT} ? performance.now() - t0 : -rows.length), (e) => done('error ' + e));`),
    );
  }
  if (answers.some((a) => typeof a !== 'number' || a < 0)) throw new Error(`Show All answered ${answers}`);
  // The button, each round from today's (empty) list: from the click to the frame after the first
  // rows of all are drawn, and the main thread's longest stall from the click until a second after.
  await app.execute("window.__VESK_IPC__.listen('stall-probe', (p) => { window.__stallProbe = p; });");
  const paints = [];
  const stalls = [];
  for (let i = 0; i < ROUNDS; i++) {
    await app.execute("document.querySelector('.history-filter .ui-btn--primary').click()");
    await waitFor(() => app.execute("return !!document.querySelector('.history-table .no-records')"), { timeout: 20000, what: "today's empty list" });
    await app.execute('window.__stallProbe = null');
    await sendToInstance(env, { kind: 'stall-probe', action: 'start' });
    await sleep(200);
    paints.push(
      await app.executeAsync(`
        const done = arguments[arguments.length - 1];
        const button = document.querySelector('.history-filter .ui-btn--neutral');
        const t0 = performance.now();
        button.click();
        const poll = () => {
          const row = document.querySelector('.history-table tbody tr[data-vrow]');
          if (row && row.textContent.includes('${String(COUNT).padStart(7, '0')}')) requestAnimationFrame(() => done(performance.now() - t0));
          else if (performance.now() - t0 > 60000) done('no rows');
          else requestAnimationFrame(poll);
        };
        poll();`),
    );
    await sleep(1000);
    await sendToInstance(env, { kind: 'stall-probe', action: 'stop' });
    stalls.push(await waitFor(() => app.execute('return window.__stallProbe'), { timeout: 10000, interval: 20, what: 'the stall figures' }));
  }
  const after = rssMb(app.pid);
  if (paints.some((p) => typeof p !== 'number')) throw new Error(`Show All painted ${paints}`);
  console.log(`Show All answer in the page: ${f(median(answers))} (anchor: sqlite3 CLI ${f(median(cli))})`);
  console.log(`Show All painted after the button: ${f(median(paints))} (target: within 2x of the CLI)`);
  console.log(`main thread's longest stall during Show All: ${f(median(stalls.map((s) => s.longestMs)))}, worst round ${f(Math.max(...stalls.map((s) => s.longestMs)))} (a tick every ${stalls[0].tickMs} ms; target: under 50 ms)`);
  console.log(`program memory: ${before.rss.toFixed(0)} MB before, ${after.rss.toFixed(0)} MB after, peak ${after.peak.toFixed(0)} MB (grows ${(after.peak - before.rss).toFixed(0)} MB at most; target under 100 MB)`);
} finally {
  await app?.stop();
  await env.stop();
}
