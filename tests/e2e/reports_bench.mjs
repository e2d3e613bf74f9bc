// Benchmark, run by hand: the reports dialog over a register of 100,000 cheques, all issued
// today (so the dialog's opening range lists every one). It measures
//   - open to first rows: from Alt+R to the first drawn table row, five times;
//   - a full scroll: the table scrolled from top to bottom in equal jumps, each timed from setting
//     the position to the frame after the rows for it were drawn;
//   - the frame interval with the dialog open and nothing changing, for comparison.
// Usage (after scripts/build.sh):  cd tests/e2e && node reports_bench.mjs [count] [jumps]
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { identifier, startApp, startEnvironment, waitFor } from './harness.mjs';

const COUNT = Number(process.argv[2] ?? 100000);
// The full scroll goes from top to bottom in this many equal jumps (one view height each when
// the list is short enough).
const JUMPS = Number(process.argv[3] ?? 200);
const today = (() => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
})();

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const pick = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: values.length, mean: values.reduce((a, b) => a + b, 0) / values.length, median: pick(0.5), p95: pick(0.95), max: sorted.at(-1) };
};
const ms = (o) => Object.fromEntries(Object.entries(o).map(([k, v]) => [k, k === 'n' ? v : `${v.toFixed(1)} ms`]));

const env = await startEnvironment({ notifications: false });
let app;
try {
  // The first start creates the database; fill it with the program stopped.
  app = await startApp(env);
  await app.stop();
  app = null;
  const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
  execFileSync('sqlite3', [
    db,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
     INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
     SELECT '${today}', 'Payee ' || (i % 700), 'Bank ' || (i % 6), printf('%07d', i), (i % 9973) * 1.25,
            '${today}T08:' || printf('%02d', (i / 2000) % 60) || ':' || printf('%02d', i % 60) || '+05:30', i % 20 = 0
     FROM n;`,
  ]);
  console.log(`register: ${execFileSync('sqlite3', [db, 'SELECT COUNT(*) FROM cheques']).toString().trim()} cheques`);

  app = await startApp(env);
  await waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), { timeout: 30000, what: 'the main window' });
  // Let the dialog chunks load in advance, as they do on an idle page.
  await new Promise((r) => setTimeout(r, 3000));

  const opens = [];
  for (let round = 0; round < 5; round++) {
    const took = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const t0 = performance.now();
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'r', altKey: true, bubbles: true }));
      const poll = () => {
        if (document.querySelector('.reports-modal tbody tr[data-vrow]')) requestAnimationFrame(() => done(performance.now() - t0));
        else requestAnimationFrame(poll);
      };
      poll();`);
    opens.push(took);
    const listed = await app.execute("return document.querySelector('.reports-modal .rpt-badge').textContent");
    if (Number(listed) !== COUNT) throw new Error(`the dialog lists ${listed} rows, not ${COUNT}`);
    if (round < 4) {
      await app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");
      await waitFor(() => app.execute("return !document.querySelector('.reports-modal')"), { what: 'the dialog to close' });
    }
  }
  console.log('open to first rows', ms(stats(opens)));
  const idle = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const t = [];
    let last = performance.now();
    const frame = () => {
      const now = performance.now();
      t.push(now - last);
      last = now;
      if (t.length < 60) requestAnimationFrame(frame);
      else done(t);
    };
    requestAnimationFrame(frame);`);
  console.log('idle frame interval, dialog open', ms(stats(idle)));

  // The scroll runs longer than one script may; it reports into window.__scroll.
  await app.execute(`
    window.__scroll = null;
    const done = (result) => (window.__scroll = result);
    const box = document.querySelector('.reports-modal .rpt-table-wrap');
    const JUMP = Math.max(box.clientHeight, Math.ceil((box.scrollHeight - box.clientHeight) / ${JUMPS}));
    const steps = [];
    const started = performance.now();
    let wrong = 0;
    const step = () => {
      const t0 = performance.now();
      box.scrollTop = Math.min(box.scrollTop + JUMP, box.scrollHeight);
      // The window follows on the next frame; the frame after that shows it.
      requestAnimationFrame(() => requestAnimationFrame(() => {
        steps.push(performance.now() - t0);
        window.__scrollAt = box.scrollTop + ' of ' + box.scrollHeight + ' px';
        const view = box.getBoundingClientRect();
        const rows = [...box.querySelectorAll('tbody tr[data-vrow]')];
        if (!rows.some((r) => { const b = r.getBoundingClientRect(); return b.bottom > view.top + 40 && b.top < view.bottom; })) wrong++;
        if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) {
          const last = rows.at(-1)?.children[3]?.textContent;
          done({ steps, total: performance.now() - started, wrong, last, height: box.scrollHeight });
        } else step();
      }));
    };
    box.scrollTop = 0;
    requestAnimationFrame(step);`);
  let lastReport = Date.now();
  const scroll = await waitFor(
    async () => {
      const state = await app.execute('return window.__scroll || { at: window.__scrollAt }');
      if (state.steps) return state;
      if (Date.now() - lastReport > 15000) {
        lastReport = Date.now();
        console.log(`  scrolling: ${state.at}`);
      }
      return false;
    },
    { timeout: 900000, interval: 1000, what: 'the full scroll' },
  );
  console.log(`full scroll: ${scroll.steps.length} jumps over ${scroll.height} px in ${(scroll.total / 1000).toFixed(1)} s; last row ${scroll.last}; steps with no row in view: ${scroll.wrong}`);
  console.log('scroll step (set position to rows painted)', ms(stats(scroll.steps)));
} finally {
  await app?.stop();
  await env.stop();
}
