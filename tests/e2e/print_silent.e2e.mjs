// Silent printing from the real program into the CUPS test printer: the page lands at the size
// asked for with its marks where the page put them; bad sizes and unknown printers print nothing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { startApp, startEnvironment } from './harness.mjs';
import { startTestPrinter } from './cups/test_printer.mjs';

const near = (actual, expected, what, tolerance = 0.5) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual.toFixed(2)} mm, expected ${expected} mm`);

describe('print_silent through the bridge', () => {
  let env;
  let printer;
  let app;
  before(async () => {
    printer = await startTestPrinter();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: printer.env });
    // A cheque leaf in place of the page: two marks 100 mm apart measure position and scale.
    await app.execute(`
      const mark = (text, leftMm, topMm) => {
        const el = document.createElement('div');
        el.textContent = text;
        Object.assign(el.style, { position: 'absolute', left: leftMm + 'mm', top: topMm + 'mm',
                                  font: '16px sans-serif', lineHeight: '1', margin: '0',
                                  visibility: 'visible' });  // the print style hides the rest
        return el;
      };
      document.documentElement.style.margin = '0';
      document.body.style.margin = '0';
      document.body.replaceChildren(mark('LEFTMARK', 20, 30), mark('RIGHTMARK', 120, 60));
    `);
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await printer?.stop();
  });

  test('lists the test queue as the default printer', async () => {
    assert.deepEqual(await app.invoke('list_printers'), { ok: [{ name: printer.queue, isDefault: true }] });
  });

  test('a 178 x 90 mm leaf arrives as one job of that size with the marks in place', async () => {
    const before = await printer.completedJobs();
    const r = await app.invoke('print_silent', {
      printerName: printer.queue,
      pageWidthMm: 178,
      pageHeightMm: 90,
      landscape: false,
    });
    assert.deepEqual(r, { ok: 'SUCCEEDED' });
    assert.equal(await printer.waitForJobs(before + 1), before + 1);
    const page = await printer.lastPage();
    assert.equal(page.pages, 1);
    assert.equal(page.rotation, 0);
    near(page.widthMm, 178, 'page width');
    near(page.heightMm, 90, 'page height');
    const left = page.words.find((w) => w.text === 'LEFTMARK');
    const right = page.words.find((w) => w.text === 'RIGHTMARK');
    assert.ok(left && right, `marks missing: ${JSON.stringify(page.words)}`);
    near(left.xMinMm, 20, 'left mark from the left edge');
    near(right.xMinMm - left.xMinMm, 100, 'distance between the marks');
  });

  test('an unknown printer and a page over 1000 mm print nothing', async () => {
    const before = await printer.completedJobs();
    assert.deepEqual(
      await app.invoke('print_silent', { printerName: 'No Such Printer', pageWidthMm: 178, pageHeightMm: 90, landscape: false }),
      { error: 'ERR_PRINTER_UNAVAILABLE' },
    );
    assert.deepEqual(
      await app.invoke('print_silent', { printerName: printer.queue, pageWidthMm: 1000.5, pageHeightMm: 90, landscape: false }),
      { error: 'ERR_PRINT_BAD_PAGE_SIZE' },
    );
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await printer.completedJobs(), before);
  });
});
