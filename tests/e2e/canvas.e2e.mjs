// The cheque preview in the real program: every item of the leaf lands at its bank's layout
// position in millimetres, under the page's own style sheets, fonts and on-screen scale.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment, waitFor } from './harness.mjs';

// Layout values of the two banks measured here (from the built-in layouts).
const banks = {
  Default: { dateLeft: 120, dateTop: 7, dateSpace: 6.5, payLeft: 14, payTop: 21, numLeft: 120, numTop: 36,
    line1Left: 18, line1Top: 30, line2Left: 18, line2Top: 38, line3Left: 18, line3Top: 45 },
  'Sampath Bank': { dateLeft: 118.5, dateTop: 5.5, dateSpace: 6.2, payLeft: 16, payTop: 19.5, numLeft: 118, numTop: 35,
    line1Left: 18, line1Top: 30, line2Left: 18, line2Top: 38, line3Left: 18, line3Top: 46 },
};
const tolerance = 0.15; // mm

// Types into the form's amount and payee fields as a user would, then measures the leaf
// (null while the typed amount is not drawn yet).
const measure = `
  const done = arguments[arguments.length - 1];
  const type = (id, text) => {
    const input = document.getElementById(id);
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  type('field-amount', '999999999.99');
  type('field-payee', 'ORVANTIX (PVT) LTD');
  const px = 96 / 25.4;
  setTimeout(() => document.fonts.ready.then(() => {
    const leaf = document.querySelector('.cheque-print-wrapper .cheque-canvas');
    const box = leaf.getBoundingClientRect();
    const scale = box.width / leaf.offsetWidth;
    const at = (el) => {
      const r = el.getBoundingClientRect();
      return { left: ((r.left - box.left) / scale - leaf.clientLeft) / px, top: ((r.top - box.top) / scale - leaf.clientTop) / px,
        right: ((r.right - box.left) / scale - leaf.clientLeft) / px };
    };
    const one = (selector) => { const el = leaf.querySelector(selector); return el && { ...at(el), text: el.textContent }; };
    const line1Words = [...leaf.querySelectorAll('.cheque-words-line-1 span')];
    // The form may still be replaced by the start-up loads; the caller types again then.
    if (!leaf.querySelector('.cheque-figures') || !leaf.querySelector('.cheque-words-line-3')) return done(null);
    done({
      bank: document.querySelector('.preview-bank')?.textContent,
      scale,
      width: leaf.clientWidth / px,
      height: leaf.clientHeight / px,
      interLoaded: document.fonts.check('12pt Inter'),
      date: one('.cheque-date'),
      boxes: [...leaf.querySelectorAll('.cheque-date-box')].map((b) => ({ ...at(b), text: b.textContent })),
      payee: one('.cheque-payee'),
      figures: one('.cheque-figures'),
      lines: [1, 2, 3].map((n) => one('.cheque-words-line-' + n)),
      line1End: line1Words.length ? at(line1Words[line1Words.length - 1]).right : null,
      today: [new Date().getFullYear(), new Date().getMonth() + 1, new Date().getDate()].map((n) => String(n).padStart(2, '0')).join('-'),
      viewport: [innerWidth, innerHeight],
    });
  }), 300);`;

function near(actual, expected, what) {
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual.toFixed(3)} mm, expected ${expected} mm`);
}

function checkLeaf(m, layout) {
  near(m.width, 178, 'leaf width');
  near(m.height, 90, 'leaf height');
  assert.ok(m.interLoaded, 'the Inter face is loaded');

  near(m.date.left, layout.dateLeft, 'date left');
  near(m.date.top, layout.dateTop, 'date top');
  const [year, month, day] = m.today.split('-');
  const digits = [...`${day}${month}${year}`];
  digits[4] = '';
  digits[5] = '';
  assert.deepEqual(m.boxes.map((b) => b.text), digits);
  m.boxes.forEach((b, i) => near(b.left, layout.dateLeft + i * layout.dateSpace, `date box ${i + 1}`));

  near(m.payee.left, layout.payLeft, 'payee left');
  near(m.payee.top, layout.payTop, 'payee top');
  assert.equal(m.payee.text, 'ORVANTIX (PVT) LTD');

  near(m.figures.left, layout.numLeft, 'figures left');
  near(m.figures.top, layout.numTop, 'figures top');
  assert.equal(m.figures.text, '**999,999,999.99**');

  m.lines.forEach((line, i) => {
    near(line.left, layout[`line${i + 1}Left`], `words line ${i + 1} left`);
    near(line.top, layout[`line${i + 1}Top`], `words line ${i + 1} top`);
  });
  assert.equal(m.lines[2].text, 'Ninety Nine Cents Only.');
  // The spread first line ends exactly at the right end of its 87 mm: the words fit the line.
  near(m.line1End, layout.line1Left + 87, 'end of the spread first line');
}

describe('the cheque preview in the program', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment({ notifications: false });
    // No shader cache: the web process may still be writing it while the test folders are removed.
    app = await startApp(env, { extraEnv: { MESA_SHADER_CACHE_DISABLE: 'true' } });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  const waitForPreview = (bank) =>
    waitFor(
      () => app.execute(`return document.querySelector('.preview-bank')?.textContent === arguments[0] &&
        !!document.getElementById('field-amount') && !!document.querySelector('.cheque-print-wrapper .cheque-canvas')`, bank),
      { timeout: 20000, what: `the preview of ${bank}` },
    );

  const measured = () => waitFor(() => app.executeAsync(measure), { timeout: 10000, interval: 200, what: 'the typed amount on the leaf' });

  test('draws the Default layout in millimetres, scaled for the screen', async () => {
    await waitForPreview('Default');
    const m = await measured();
    const [w, h] = m.viewport;
    const expected = w >= 1600 && h >= 900 ? 0.85 : w >= 1366 && h >= 800 ? 0.72 : 0.6;
    assert.ok(Math.abs(m.scale - expected) < 0.005, `scale ${m.scale} in a ${w} x ${h} window`);
    checkLeaf(m, banks.Default);
  });

  test("draws another bank's layout once that bank is chosen", async () => {
    const picked = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      document.querySelector('#field-bank .custom-select-trigger').click();
      setTimeout(() => {
        const item = [...document.querySelectorAll('.custom-select-item')].find((li) => li.textContent === arguments[0]);
        item?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
        done(!!item);
      }, 200);`, 'Sampath Bank');
    assert.ok(picked, 'the bank list offers Sampath Bank');
    await waitForPreview('Sampath Bank');
    checkLeaf(await measured(), banks['Sampath Bank']);
  });
});
