// The history's Save PDF over a long register, watched from the page: shared by the window test
// (pdf_documents.e2e.mjs) and the benchmark run by hand (pdf_export_bench.mjs).
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { identifier, sendToInstance, startApp, waitFor } from './harness.mjs';
import { today } from './main_window_helpers.mjs';

// Starts the program on a register of `count` cheques of today, filled with the program stopped;
// resolves once the history lists the last of them.
export async function startWithRegister(env, count) {
  let app = await startApp(env);
  await app.stop();
  const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
  execFileSync('sqlite3', [
    db,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})
     INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
     SELECT '${today()}', 'Payee ' || (i % 700) || ' Trading Company (Pvt) Ltd', 'Bank ' || (i % 6), printf('%07d', i), (i % 9973) * 1.25,
            '${today()}T08:00:00+05:30', i % 25 = 0
     FROM n;`,
  ]);
  app = await startApp(env);
  await app.invoke('save_app_setting', { key: 'cheque_reminders_enabled', value: '0' });
  const last = String(count).padStart(7, '0');
  await waitFor(() => app.execute('return document.body.innerText.includes(arguments[0])', last), { timeout: 60000, what: 'the history rows' });
  return app;
}

// Clicks Save PDF (the save dialog answering `file`) and, until the saved popup shows, runs a 10 ms
// timer in the page. Answers the timer's gaps (ms), the workers the page started and their
// messages, whether the button showed itself busy and disabled, and how long the export took.
export async function saveHistoryPdfWatched(app, env, file) {
  sendToInstance(env, { kind: 'dialog-answer', path: file });
  await app.execute(`
    const Base = window.Worker;
    const probe = (window.__pdf = { workers: 0, answers: 0, gaps: [], busySeen: false, ms: 0, done: false });
    window.Worker = class extends Base {
      constructor(...args) {
        super(...args);
        probe.workers++;
        this.addEventListener('message', () => probe.answers++);
      }
    };
    const saveButton = () => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Save PDF');
    const started = performance.now();
    let last = started;
    const tick = () => {
      const now = performance.now();
      probe.gaps.push(now - last);
      last = now;
      const save = saveButton();
      if (save.getAttribute('aria-busy') === 'true' && save.disabled) probe.busySeen = true;
      const popup = document.querySelector('.modal-overlay');
      if (popup && popup.innerText.includes('PDF report generated and saved successfully!')) {
        probe.ms = now - started;
        probe.done = true;
        window.Worker = Base;
      } else setTimeout(tick, 10);
    };
    setTimeout(tick, 10);
    saveButton().click();`);
  const probe = await waitFor(
    async () => {
      const state = await app.execute('return window.__pdf');
      return state.done ? state : false;
    },
    { timeout: 300000, interval: 250, what: 'the saved popup' },
  );
  await app.execute("document.querySelector('.modal-overlay button')?.click()");
  return { ...probe, longest: Math.max(...probe.gaps) };
}
