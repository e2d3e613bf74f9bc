// The main window as a clerk reads it with a register of 100,000 cheques, in each language at
// the two common small screens: the history's row numbers, dates, cheque numbers, amounts,
// statuses and headings show whole (only bank and payee may be cut, with their tooltip); the
// form, its company card, the filter's labels, the preview, the report buttons and the footer
// show without scrolling; the reports table starts with its first cheque; and the settings tabs
// and the alignment inputs (Date Spacing among them) stay whole.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { identifier, startApp, startEnvironment, waitFor } from './harness.mjs';
import { chooseLanguage, LANGUAGES, storeLookingProfile, today } from './main_window_helpers.mjs';

const COUNT = 100000;
const SIZES = [
  [1280, 720],
  [1366, 768],
];
// Bank and payee: the two columns that may be cut.
const MAY_CUT = [3, 5];

const mainReady = (app) => waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), { timeout: 60000, what: 'the main window' });
const press = (app, key) => app.execute(`window.dispatchEvent(new KeyboardEvent('keydown', { key: '${key}', altKey: true, bubbles: true }))`);
const pressEscape = (app) => app.execute("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))");

describe('the window reads whole with a large register', () => {
  let env;
  let app;

  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
    await storeLookingProfile(app);
    await app.stop();
    // Today's, so the window's list and the reports dialog both open on all of them; every other
    // one cancelled, so both statuses show; long banks and payees; the largest amounts.
    const db = path.join(env.dirs.data, identifier, 'vesk.sqlite');
    execFileSync('sqlite3', [
      db,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
       INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled)
       SELECT '${today()}', 'Lanka Harbour Workers Co-operative Thrift Society ' || i, 'Standard Chartered Bank', printf('%06d', i),
              99999999.99, '${today()}T08:00:00+05:30', i % 2 FROM n;`,
    ]);
    app = await startApp(env);
    await mainReady(app);
    await waitFor(() => app.execute('return document.querySelector(".history-table tbody tr[data-vrow]")?.children[0].textContent'), {
      timeout: 30000,
      what: 'the history list',
    }).then((first) => assert.equal(first, String(COUNT)));
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  const show = async (width, height, code) => {
    await app.setWindowRect({ width, height });
    await chooseLanguage(app, code);
    await waitFor(async () => (await app.execute('return [innerWidth, innerHeight]')).join('x') === `${width}x${height}`, { what: 'the window size' });
    // Auto-fit and the column widths settle within a few frames of a change.
    await new Promise((r) => setTimeout(r, 600));
  };

  for (const [width, height] of SIZES) {
    for (const code of Object.keys(LANGUAGES)) {
      test(`${code} at ${width} x ${height}`, async () => {
        await show(width, height, code);
        const measure = () => app.execute(
          `const cut = (el) => el.scrollWidth > el.clientWidth || el.scrollHeight > el.clientHeight;
          const visible = (el) => !!el && getComputedStyle(el).display !== 'none' && el.getBoundingClientRect().height > 0;
          const wrap = document.querySelector('.history-table-wrap');
          const heads = [...document.querySelectorAll('.history-table thead th')].filter(cut).map((th) => th.innerText);
          const rows = [...document.querySelectorAll('.history-table tbody tr[data-vrow]')];
          const cells = rows.flatMap((tr) => [...tr.children].map((td, i) => ({ i, td })));
          const wrongly = cells.filter(({ i, td }) => !arguments[0].includes(i) && (cut(td) || [...td.children].some(cut))).map(({ td }) => td.innerText);
          const untitled = cells.filter(({ i, td }) => arguments[0].includes(i) && cut(td) && td.title !== td.innerText).map(({ td }) => td.innerText);
          const statuses = [...new Set(rows.map((tr) => tr.children[7].innerText))];
          const panel = document.querySelector('.form-panel');
          const card = document.querySelector('.company-card');
          const name = card.querySelector('.company-name');
          const labels = [...document.querySelectorAll('.history-filter > span')];
          const filter = document.querySelector('.history-filter');
          const header = document.querySelector('.sub-header');
          return {
            first: rows[0]?.children[0].innerText, drawn: rows.length, heads, wrongly: wrongly.slice(0, 5), untitled: untitled.slice(0, 5), statuses,
            sideways: wrap.scrollWidth - wrap.clientWidth,
            panel: { over: panel.scrollHeight - panel.clientHeight, bottom: panel.getBoundingClientRect().bottom, fit: panel.className },
            card: visible(card) && visible(name) && !cut(name),
            labels: labels.length === 2 && labels.every((l) => visible(l) && l.innerText.trim() !== ''),
            filterCut: filter.scrollWidth - filter.clientWidth,
            headerCut: header.scrollWidth - header.clientWidth,
            windowHeight: innerHeight,
            // The preview, the report buttons and the footer: in the window, nothing clipped.
            rest: [...document.querySelectorAll('.preview-panel, .cheque-print-wrapper, .history-actions, .app-footer')]
              .filter((el) => { const r = el.getBoundingClientRect(); return r.bottom > innerHeight + 0.5 || r.right > innerWidth + 0.5 || el.scrollHeight > el.clientHeight + 1; })
              .map((el) => el.className),
          };`,
          MAY_CUT,
        );
        // A loaded machine may take a few more frames to settle: measure again until it reads
        // whole, and judge the last measurement.
        let m = await measure();
        const whole = (x) =>
          !x.heads.length && !x.wrongly.length && x.sideways <= 0 && x.panel.over <= 0 && x.card && x.labels && x.filterCut <= 1 && !x.rest.length;
        for (const end = Date.now() + 5000; !whole(m) && Date.now() < end; m = await measure()) await new Promise((r) => setTimeout(r, 200));
        const what = JSON.stringify(m);
        assert.equal(m.first, String(COUNT), what);
        assert.ok(m.drawn > 10, what);
        assert.equal(m.statuses.length, 2, `both statuses are drawn: ${what}`);
        assert.deepEqual(m.heads, [], `cut headings: ${what}`);
        assert.deepEqual(m.wrongly, [], `cut cells: ${what}`);
        assert.deepEqual(m.untitled, [], `a cut bank or payee without its tooltip: ${what}`);
        assert.ok(m.sideways <= 0, `the table scrolls sideways: ${what}`);
        // Not even a pixel: a scroll bar would show.
        assert.ok(m.panel.over <= 0 && m.panel.bottom <= m.windowHeight, `the form panel scrolls: ${what}`);
        assert.ok(m.card, `the company card or its name is hidden: ${what}`);
        assert.ok(m.labels, `the filter's From/To labels are hidden: ${what}`);
        assert.ok(m.filterCut <= 1 && m.headerCut <= 1, `the filter bar or the header is cut: ${what}`);
        assert.deepEqual(m.rest, [], `out of the window or clipped: ${what}`);
      });
    }
  }

  test('the reports table starts with its first cheque, no blank row above', async () => {
    await show(1280, 720, 'en');
    await press(app, 'r');
    const m = await waitFor(
      () =>
        app.execute(`const table = document.querySelector('.reports-modal .rpt-table');
          const first = table?.querySelector('tbody tr[data-vrow]');
          if (!first) return null;
          const pad = table.querySelector('tbody tr.vpad-row');
          return { pad: pad ? pad.getBoundingClientRect().height : -1, gap: first.getBoundingClientRect().top - table.querySelector('thead').getBoundingClientRect().bottom };`),
      { timeout: 60000, what: 'the reports table' },
    );
    assert.ok(m.pad >= 0, `the table is windowed: ${JSON.stringify(m)}`);
    assert.ok(m.pad < 0.5 && Math.abs(m.gap) < 0.5, `blank space above the first row: ${JSON.stringify(m)}`);
    await pressEscape(app);
    await waitFor(() => app.execute("return !document.querySelector('.reports-modal')"), { what: 'the reports dialog to close' });
  });

  test('the settings tabs and the alignment inputs (Date Spacing too) stay whole in every language', async () => {
    for (const code of Object.keys(LANGUAGES)) {
      await show(1280, 720, code);
      await press(app, 's');
      const out = await waitFor(
        () =>
          app.execute(`const cards = [...document.querySelectorAll('.settings-modal .settings-alignment .settings-card')].filter((c) => c.querySelector('.settings-num'));
            if (cards.length < 10) return null;
            const tabs = document.querySelector('.settings-modal .settings-tabs');
            const tabsCut = [...tabs.children].filter((tab) => tab.getBoundingClientRect().right > tabs.getBoundingClientRect().right + 0.5 || tab.scrollWidth > tab.clientWidth);
            return tabsCut.map((tab) => 'tab ' + tab.innerText).concat(cards.flatMap((card) => {
              const box = card.getBoundingClientRect();
              return [...card.querySelectorAll('.settings-num')]
                .map((n) => n.getBoundingClientRect())
                .filter((r) => r.left < box.left || r.right > box.right - 1)
                .map((r) => card.innerText.split('\\n')[0] + ': ' + r.right.toFixed(0) + ' > ' + box.right.toFixed(0));
            }));`),
        { timeout: 20000, what: 'the alignment cards' },
      );
      assert.deepEqual(out, [], `${code}: tabs cut or inputs out of their cards`);
      await pressEscape(app);
      await waitFor(() => app.execute("return !document.querySelector('.settings-modal')"), { what: 'the settings dialog to close' });
    }
  });
});
