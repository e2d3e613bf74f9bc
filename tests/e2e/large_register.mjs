// Benchmark, run by hand: the real program on a register of 100,000 cheques. It prints
//   - start to the ready window, with this register and with an empty one, beside a bare web view
//     that makes one bridge round trip (build/tests/bare_view), started and timed the same way;
//   - opening the payee field with the register's 3,000 past payees: the first open after start,
//     a later one, and a typed letter, each until the frame with the names is drawn;
//   - Show All: the answer of the unbounded list in the page, the rows painted after the button,
//     the GTK main thread's longest stall during it, and the program's resident memory before and
//     after, beside the same query in the sqlite3 CLI.
// Usage (after scripts/build.sh):  cd tests/e2e && node large_register.mjs [count] [rounds]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { identifier, sendToInstance, sleep, startApp, startEnvironment, waitFor } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const bareView = process.env.VESK_BARE_VIEW ?? path.resolve(here, '../../build/tests/bare_view');

const COUNT = Number(process.argv[2] ?? 100000);
const ROUNDS = Number(process.argv[3] ?? 3);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const f = (v) => `${v.toFixed(0)} ms`;
const f1 = (v) => `${v.toFixed(1)} ms`;
const rssMb = (pid) => {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (key) => Number(status.match(new RegExp(`${key}:\\s+(\\d+)`))[1]);
  return { rss: kb('VmRSS') / 1024, peak: kb('VmHWM') / 1024 };
};

const env = await startEnvironment({ notifications: false });
let app;
// Start to the main window marked ready, timed from before the driver starts the program.
const timedStart = async (program) => {
  const wall0 = Date.now();
  const t0 = performance.now();
  app = await startApp(env, program ? { program } : {});
  await waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), {
    timeout: 60000,
    interval: 20,
    what: 'the main window',
  });
  const took = performance.now() - t0;
  if (!program) traces.push(await startTrace(wall0));
  return took;
};
// Where a program start went, from before the driver started it: the page's navigation, its
// script's arrival and the page's own marks (js-start, react-render, main-ready, ...).
const traces = [];
const startTrace = async (wall0) => {
  const page = await app.execute(`const nav = performance.getEntriesByType('navigation')[0];
    const js = performance.getEntriesByType('resource').find((e) => /\\/index-[^/]*\\.js$/.test(e.name));
    const marks = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
    return { origin: performance.timeOrigin, marks: { 'page-request': nav.requestStart, 'page-answered': nav.responseEnd, 'script-in': js?.responseEnd ?? -1, ...marks } };`);
  const offset = page.origin - wall0;
  return Object.fromEntries([['navigation', offset], ...Object.entries(page.marks).map(([k, v]) => [k, offset + v])]);
};
const printTrace = (label) => {
  const names = [...new Set(traces.flatMap((t) => Object.keys(t)))].sort((a, b) => median(traces.map((t) => t[a] ?? 0)) - median(traces.map((t) => t[b] ?? 0)));
  console.log(`start trace, ${label} (median ms from before the driver starts the program): ${names.map((n) => `${n} ${median(traces.map((t) => t[n] ?? NaN)).toFixed(0)}`).join(', ')}`);
  traces.length = 0;
};
// The payee field as a clerk opens it: focus (`open`), or a letter typed into it (`type`); timed
// until the frame after the list holds every expected name (scroll height / row height).
const payeeOpen = (how, names) =>
  app.executeAsync(
    `const [how, names, done] = arguments;
    const input = document.getElementById('field-payee');
    const drawn = () => {
      const list = input.parentElement.querySelector('.custom-dropdown');
      const row = list?.querySelector('li[role="option"]');
      return row && Math.round(list.scrollHeight / row.offsetHeight) >= names;
    };
    const t0 = performance.now();
    if (how === 'open') input.focus();
    else {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, input.value + how);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
    const poll = () => {
      if (drawn()) requestAnimationFrame(() => done(performance.now() - t0));
      else if (performance.now() - t0 > 30000) done('no list');
      else requestAnimationFrame(poll);
    };
    poll();`,
    how,
    names,
  );
const payeeClose = () =>
  app.execute(`const input = document.getElementById('field-payee');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '');
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.blur();`);
const PAYEES = Math.min(COUNT, 3000);

// A start of the program and one of the bare view, taken in turns: the ratio holds while the
// machine's load drifts. `then` runs on the program before it is ended (or kept, on the last round).
const startsBesideAnchor = async (bare, starts, then = async () => {}) => {
  for (let i = 0; i < ROUNDS; i++) {
    bare.push(await timedStart(bareView));
    await app.stop();
    starts.push(await timedStart());
    await then();
    if (i < ROUNDS - 1) await app.stop();
  }
};
const ratio = (v, anchor) => `${f(median(v))} (${(median(v) / median(anchor)).toFixed(2)}x of ${f(median(anchor))})`;

// The environment's cache folders are new: the first start fills them (the font caches when the
// print sheets are first laid out, some 0.7 s; the dialog code loaded once the window is idle),
// which a clerk's start never pays again. One untimed start of a few seconds takes that.
const warmUp = async () => {
  await timedStart();
  await waitFor(() => app.execute("return !!document.getElementById('printer-test-sheet')"), { what: 'the print sheets' });
  await new Promise((r) => setTimeout(r, 3000));
  await app.stop();
};

try {
  await warmUp();
  traces.length = 0;
  const bareEmpty = [];
  const empty = [];
  await startsBesideAnchor(bareEmpty, empty);
  printTrace('empty register');
  await app.stop();
  app = null;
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

  // The first open after start: as soon as the window is ready, and, on the next starts, when a
  // clerk gets there (a second later; the bank, date and amount come first).
  const bareFull = [];
  const full = [];
  const atReady = [];
  const coldPayees = [];
  await startsBesideAnchor(bareFull, full, async () => {
    if (atReady.length === 0) atReady.push(await payeeOpen('open', PAYEES));
    else {
      await new Promise((r) => setTimeout(r, 1000));
      coldPayees.push(await payeeOpen('open', PAYEES));
    }
    await payeeClose();
  });
  printTrace(`${COUNT} cheques`);
  console.log(`start to ready window: ${ratio(full, bareFull)} with ${COUNT} cheques, ${ratio(empty, bareEmpty)} with none (anchor: a bare web view with one bridge round trip, started in turns with the program; target within 1.5x)`);

  await new Promise((r) => setTimeout(r, 1000));
  const warmPayees = [];
  const typedPayees = [];
  for (let i = 0; i < ROUNDS; i++) {
    warmPayees.push(await payeeOpen('open', PAYEES));
    // "P" keeps every name ("Payee n"); the list is filtered and drawn again.
    typedPayees.push(await payeeOpen('P', PAYEES));
    await payeeClose();
  }
  const payeeFigures = [atReady, coldPayees, warmPayees, typedPayees];
  if (payeeFigures.flat().some((v) => typeof v !== 'number')) throw new Error(`payee list: ${payeeFigures}`);
  const cold = coldPayees.length ? f1(median(coldPayees)) : 'not measured (one round)';
  console.log(`payee suggestions drawn (${PAYEES} past payees): first open after start ${cold} (${f1(atReady[0])} the moment the window is ready), later open ${f1(median(warmPayees))}, a typed letter ${f1(median(typedPayees))} (target under 50 ms)`);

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
