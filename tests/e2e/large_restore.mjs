// Benchmark, run by hand (after scripts/build.sh): a database restore of many records from the
// page, as the settings dialog sends it, beside Python's sqlite3 inserting the same rows with
// executemany in one transaction on the same schema (tests/bench/restore_anchor.py), with the
// longest wait for a call answered during the restore (a get_app_version every 10 ms from the
// page) and the GTK main loop's longest stall (the stall probe).
//   cd tests/e2e && node large_restore.mjs [records=100000] [rounds=3]
// Each round restores into a fresh data folder. The figures move with the machine's load.
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { identifier, sendToInstance, sleep, startApp, startEnvironment, waitFor } from './harness.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const COUNT = Number(process.argv[2] ?? 100000);
const ROUNDS = Number(process.argv[3] ?? 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const f = (ms) => `${ms.toFixed(0)} ms`;

async function oneRound() {
  const env = await startEnvironment({ notifications: false });
  let app;
  try {
    app = await startApp(env);
    await app.execute("window.__VESK_IPC__.listen('stall-probe', (p) => { window.__stallProbe = p; });");
    await sendToInstance(env, { kind: 'stall-probe', action: 'start' });
    await sleep(200);
    const r = await app.executeAsync(
      `
      const done = arguments[arguments.length - 1];
      const count = arguments[0];
      const banks = ['Bank of Ceylon', "People's Bank", 'Commercial Bank', 'HNB', 'Sampath Bank', 'NSB'];
      const records = [];
      for (let i = 0; i < count; i++) {
        records.push({ id: i + 1, date: '2024-06-15', payee: 'Payee ' + (i % 2000), bank: banks[i % 6],
          chequeNo: String(i).padStart(6, '0'), amount: 1000 + (i % 997), createdAt: '2024-06-15T10:00:00+05:30',
          isCancelled: i % 50 === 0 });
      }
      const ipc = window.__VESK_IPC__;
      let running = true;
      let longest = 0;
      const ping = () => {
        const t0 = performance.now();
        ipc.invoke('get_app_version', {}).then(() => {
          longest = Math.max(longest, performance.now() - t0);
          if (running) setTimeout(ping, 10);
        });
      };
      ping();
      const t0 = performance.now();
      ipc.invoke('restore_cheques', { records }).then(
        (summary) => { const ms = performance.now() - t0; running = false; setTimeout(() => done({ ms, summary, longest }), 50); },
        (e) => { running = false; done({ error: String(e) }); });`,
      COUNT,
    );
    await sendToInstance(env, { kind: 'stall-probe', action: 'stop' });
    const stall = await waitFor(() => app.execute('return window.__stallProbe'), { timeout: 10000, interval: 20, what: 'the stall figures' });
    if (r.error || r.summary.inserted !== COUNT) throw new Error(`restore answered ${JSON.stringify(r)}`);
    return { ...r, stall: stall.longestMs, database: path.join(env.dirs.data, identifier, 'vesk.sqlite'), env, app };
  } catch (e) {
    await app?.stop();
    await env.stop();
    throw e;
  }
}

const rounds = [];
let anchor;
for (let i = 0; i < ROUNDS; i++) {
  const round = await oneRound();
  if (i === 0) {
    const out = await promisify(execFile)('python3', [path.join(here, '../bench/restore_anchor.py'), round.database, String(COUNT), String(ROUNDS)]);
    process.stdout.write(out.stdout.split('\n')[0] + '\n');
    anchor = Number(out.stdout.trim().split('\n').pop());
  }
  await round.app.stop();
  await round.env.stop();
  console.log(`round ${i + 1}: restore ${f(round.ms)}, longest call ${f(round.longest)}, longest main-loop stall ${f(round.stall)}`);
  rounds.push(round);
}
const restore = median(rounds.map((r) => r.ms));
console.log(`restore_cheques of ${COUNT} records from the page: ${f(restore)} (anchor: Python sqlite3 executemany ${f(anchor)}; ratio ${(restore / anchor).toFixed(2)}, target within 2x)`);
console.log(`longest wait for a call during it: ${f(Math.max(...rounds.map((r) => r.longest)))} (target: under 200 ms); longest main-loop stall: ${f(Math.max(...rounds.map((r) => r.stall)))}`);
