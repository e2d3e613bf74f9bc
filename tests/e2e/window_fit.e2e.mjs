// The main window in each interface language at the two common small screens: the form, its
// title and its buttons show whole without scrolling, the button row keeps its order, the
// printer box and the history's columns are not cut off; and emoji draw as colour glyphs.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment, waitFor } from './harness.mjs';
import { chooseLanguage, LANGUAGES, reloadMainWindow, storeLookingProfile, today } from './main_window_helpers.mjs';

const SIZES = [
  [1280, 720],
  [1366, 768],
];

describe('the main window fits', () => {
  let env;
  let app;

  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
    // Rows with long banks and payees, as a busy register has them.
    for (let i = 0; i < 4; i++) {
      const r = await app.invoke('save_cheque', {
        issueDate: today(),
        payee: `Lanka Harbour Workers Co-operative Thrift Society ${i}`,
        bank: 'Standard Chartered Bank',
        chequeNo: `00012${i}`,
        amount: 1234567.5,
      });
      assert.deepEqual(r, { ok: null });
    }
    await storeLookingProfile(app);
    await reloadMainWindow(app);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  for (const [width, height] of SIZES) {
    for (const code of Object.keys(LANGUAGES)) {
      test(`${code} at ${width} x ${height}`, async () => {
        await app.setWindowRect({ width, height });
        await chooseLanguage(app, code);
        await waitFor(async () => (await app.execute('return [innerWidth, innerHeight]')).join('x') === `${width}x${height}`, {
          what: 'the window size',
        });
        // Auto-fit settles within a few frames of a change.
        await new Promise((r) => setTimeout(r, 600));
        const m = await app.execute(`
          const box = (el) => el.getBoundingClientRect();
          const panel = document.querySelector('.form-panel');
          const row = panel.querySelector('.form-buttons');
          const rowBox = box(row);
          const buttons = [...row.children].map((el) => {
            const r = box(el);
            return { text: el.innerText.trim(), left: r.left, right: r.right, top: r.top, bottom: r.bottom };
          });
          const title = panel.querySelector('.section-title');
          const printerBox = panel.querySelector('.printer-box');
          const wrap = document.querySelector('.history-table-wrap');
          const status = [...document.querySelectorAll('.history-table th')].at(-1);
          const header = document.querySelector('.sub-header');
          return {
            panelOverflow: panel.scrollHeight - panel.clientHeight,
            panelBottom: box(panel).bottom, windowBottom: innerHeight,
            titleHeight: title.offsetHeight, titleText: title.innerText,
            row: { left: rowBox.left, right: rowBox.right, top: rowBox.top, bottom: rowBox.bottom, clipped: row.scrollWidth - row.clientWidth },
            buttons,
            printerClipped: printerBox.scrollWidth - printerBox.clientWidth,
            tableOverflow: wrap.scrollWidth - wrap.clientWidth,
            statusRight: box(status).right, wrapRight: box(wrap).right,
            rows: document.querySelectorAll('.history-table tbody tr[data-vrow]').length,
            headerOverflow: header.scrollWidth - header.clientWidth,
            fit: panel.className + ' | ' + row.className,
          };`);
        const what = JSON.stringify(m);
        assert.ok(m.panelOverflow <= 1 && m.panelBottom <= m.windowBottom, `the form panel scrolls: ${what}`);
        assert.ok(m.titleHeight > 0 && m.titleText.trim() !== '', `the form title is hidden: ${what}`);
        assert.ok(m.row.clipped <= 1, `the button row is cut: ${what}`);
        for (const b of m.buttons) {
          assert.ok(
            b.left >= m.row.left - 0.5 && b.right <= m.row.right + 0.5 && b.top >= m.row.top - 0.5 && b.bottom <= m.row.bottom + 0.5,
            `"${b.text}" is cut: ${what}`,
          );
        }
        // In their order: the print pair comes last, on the last line, at the right.
        const print = m.buttons.at(-1);
        assert.ok(m.buttons.every((b) => b.top <= print.top + 0.5), `the print button moved up: ${what}`);
        assert.ok(m.buttons.filter((b) => Math.abs(b.top - print.top) < 0.5).every((b) => b.right <= print.right + 0.5), `order: ${what}`);
        assert.ok(m.printerClipped <= 1, `the printer box text is clipped: ${what}`);
        assert.equal(m.rows, 4, what);
        assert.ok(m.tableOverflow <= 1 && m.statusRight <= m.wrapRight + 0.5, `the Status column is pushed out: ${what}`);
        assert.ok(m.headerOverflow <= 1, `the header is cut: ${what}`);
      });
    }
  }

  test('emoji draw as colour glyphs in the page font', async () => {
    // Drawn in pure red: a missing emoji font leaves an empty box or an outline in that red,
    // a colour glyph brings its own colours.
    const counts = await app.execute(`
      const font = getComputedStyle(document.body).fontFamily;
      return ['\\u26A0\\uFE0F', '\\u{1F5A8}'].map((glyph) => {
        const canvas = document.createElement('canvas');
        canvas.width = 64;
        canvas.height = 64;
        const g = canvas.getContext('2d');
        g.fillStyle = '#ff0000';
        g.font = '40px ' + font;
        g.textBaseline = 'top';
        g.fillText(glyph, 4, 4);
        const data = g.getImageData(0, 0, 64, 64).data;
        let own = 0;
        for (let i = 0; i < data.length; i += 4) {
          const [r, gr, b, a] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
          if (a > 128 && !(r > 180 && gr < 80 && b < 80)) own += 1;
        }
        return own;
      });`);
    for (const [i, n] of counts.entries()) assert.ok(n > 100, `emoji ${i} has ${n} pixels of its own colours`);
  });
});
