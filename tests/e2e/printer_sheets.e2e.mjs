// Test and calibration sheets printed by the real program through a printer profile onto the
// CUPS test queue: every feed mode and paper gives its page size, the marks land where the page
// geometry puts them, and a calibration moves the calibration sheet but never the test sheet.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { chmod, copyFile, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

import { startApp, startEnvironment, waitFor, withTimeout } from './harness.mjs';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const uiDir = path.resolve(here, '../../ui');
const DPI = 200;
const PX_PER_MM = DPI / 25.4;

// The sheets' modules, bundled for injection into the running page.
async function buildSheetsBundle() {
  const { build } = await import(pathToFileURL(path.join(uiDir, 'node_modules/vite/dist/node/index.js')).href);
  const out = await build({
    configFile: false,
    root: uiDir,
    logLevel: 'warn',
    esbuild: { jsx: 'automatic' },
    define: { 'process.env.NODE_ENV': '"production"' },
    resolve: {
      alias: {
        react: path.join(uiDir, 'node_modules/react'),
        'react-dom': path.join(uiDir, 'node_modules/react-dom'),
      },
    },
    build: {
      write: false,
      minify: false,
      cssCodeSplit: false,
      lib: { entry: path.join(here, 'printer_sheets_page.tsx'), formats: ['iife'], name: 'VeskPrinterSheets' },
    },
  });
  const outputs = (Array.isArray(out) ? out : [out]).flatMap((o) => o.output);
  const js = outputs.find((o) => o.type === 'chunk').code;
  const css = outputs.filter((o) => o.type === 'asset' && o.fileName.endsWith('.css')).map((o) => String(o.source)).join('\n');
  return { js, css };
}

// Where a point (u, v) of the cheque lands on the page, in mm, for each row of the page geometry.
const rows = [
  { paper: 'cheque-legacy', feed: 'front', size: [178, 90], map: (u, v) => [u, v] },
  { paper: 'cheque', feed: 'centre', size: [90, 178], map: (u, v) => [v, 178 - u] },
  { paper: 'cheque', feed: 'side', size: [90, 178], map: (u, v) => [v, 178 - u] },
  { paper: 'cheque', feed: 'front', size: [90, 178], map: (u, v) => [90 - v, u] },
  { paper: 'a4', feed: 'centre', size: [210, 297], map: (u, v) => [60 + v, 178 - u] },
  { paper: 'a4', feed: 'side', size: [210, 297], map: (u, v) => [v, 178 - u] },
  { paper: 'a4', feed: 'front', size: [210, 297], map: (u, v) => [150 - v, u] },
  { paper: 'a4', feed: 'dot', size: [210, 297], map: (u, v) => [16 + u, v] },
  { paper: 'cheque', feed: 'dot', size: [210, 297], map: (u, v) => [16 + u, v] },
];
const CALIBRATION = { offsetX: 1.5, offsetY: -1, scaleX: 1, scaleY: 1 };

async function pageOf(pdf) {
  const { stdout } = await run('pdfinfo', [pdf]);
  const [, w, h] = stdout.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
  const pages = Number(stdout.match(/Pages:\s+(\d+)/)[1]);
  return { widthMm: (Number(w) * 25.4) / 72, heightMm: (Number(h) * 25.4) / 72, pages };
}

async function raster(pdf) {
  const base = pdf.replace(/\.pdf$/, '');
  await run('pdftoppm', ['-r', String(DPI), '-f', '1', '-l', '1', '-singlefile', pdf, base]);
  const data = await readFile(`${base}.ppm`);
  // P6 header: magic, width, height, maxval, each followed by white space.
  const fields = [];
  let i = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(data[i]))) i += 1;
    let s = '';
    while (!/\s/.test(String.fromCharCode(data[i]))) s += String.fromCharCode(data[i++]);
    fields.push(s);
  }
  return { width: Number(fields[1]), height: Number(fields[2]), pixels: data.subarray(i + 1) };
}

// The centre of the red cross nearest `at` (mm): the rows and columns holding most of its two
// lines, within `radius` mm.
function crossCentre(img, at, radius = 8) {
  const [cx, cy] = at.map((v) => v * PX_PER_MM);
  const r = radius * PX_PER_MM;
  const rowCount = new Map();
  const colCount = new Map();
  for (let y = Math.max(0, Math.floor(cy - r)); y < Math.min(img.height, cy + r); y += 1) {
    for (let x = Math.max(0, Math.floor(cx - r)); x < Math.min(img.width, cx + r); x += 1) {
      const o = (y * img.width + x) * 3;
      const [R, G, B] = [img.pixels[o], img.pixels[o + 1], img.pixels[o + 2]];
      if (R > 150 && G < 120 && B < 120) {
        rowCount.set(y, (rowCount.get(y) ?? 0) + 1);
        colCount.set(x, (colCount.get(x) ?? 0) + 1);
      }
    }
  }
  const peak = (counts) => {
    const max = Math.max(0, ...counts.values());
    assert.ok(max > 5 * PX_PER_MM, `no cross line near ${at.map((v) => v.toFixed(1))} mm`);
    let sum = 0;
    let weight = 0;
    for (const [k, n] of counts) if (n > max / 2) { sum += (k + 0.5) * n; weight += n; }
    return sum / weight / PX_PER_MM;
  };
  return [peak(colCount), peak(rowCount)];
}

const close = (actual, expected, tolerance, what) => {
  const d = Math.hypot(actual[0] - expected[0], actual[1] - expected[1]);
  assert.ok(d <= tolerance, `${what}: at ${actual.map((v) => v.toFixed(2))} mm, expected ${expected.map((v) => v.toFixed(2))} (off by ${d.toFixed(2)})`);
};

describe('printer sheets through a profile onto the test queue', () => {
  let env;
  let app;
  let cupsDir;
  let work;
  let queueEnv;
  before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'vesk-sheets-'));
    // The queue's filters run as another user and must reach its output below this folder.
    await chmod(work, 0o755);
    cupsDir = path.join(work, 'cups');
    const { stdout } = await withTimeout(run(path.join(here, 'cups/test_printer.sh'), ['start', cupsDir]), 60000, 'the test queue');
    queueEnv = Object.fromEntries([...stdout.matchAll(/export (\w+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
    const bundle = await buildSheetsBundle();
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { extraEnv: { CUPS_SERVER: queueEnv.CUPS_SERVER } });
    await app.execute('const s = document.createElement("style"); s.textContent = arguments[0]; document.head.appendChild(s);', bundle.css);
    await app.execute(`${bundle.js}\nreturn true;`);
    await waitFor(() => app.execute("return !!window.__veskPrinterSheets && !!document.getElementById('printer-calib-sheet')"), {
      what: 'the sheets in the page',
    });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    if (cupsDir) await run(path.join(here, 'cups/test_printer.sh'), ['stop', cupsDir]).catch(() => {});
    if (work) await rm(work, { recursive: true, force: true });
  });

  let jobNo = 0;
  async function print(kind, profile, calibration) {
    // Started by one script and polled by others: a print under way holds back the answer of
    // an asynchronous script in the driver.
    await app.execute(
      `const [kind, profile, calibration] = arguments;
       const sheets = window.__veskPrinterSheets;
       window.__veskPrintResult = null;
       const job = kind === 'test' ? sheets.printTestSheet(profile) : sheets.printCalibrationSheet(profile, calibration);
       job.then((r) => { window.__veskPrintResult = r; }, (e) => { window.__veskPrintResult = 'error: ' + e; });`,
      kind,
      profile,
      calibration ?? null,
    );
    const route = await waitFor(() => app.execute('return window.__veskPrintResult'), { timeout: 60000, what: `the ${kind} sheet print` });
    assert.equal(route, 'silent');
    jobNo += 1;
    const file = path.join(work, `job-${jobNo}.pdf`);
    await copyFile(queueEnv.VESK_TEST_PRINTER_OUT, file);
    return file;
  }

  for (const row of rows) {
    test(`${row.paper} paper, ${row.feed} feed`, async () => {
      const profile = {
        id: 'pe2e', name: '', printerName: queueEnv.VESK_TEST_PRINTER, feedMode: row.feed, paper: row.paper,
        alwaysDialog: false, migrated: false, calibration: CALIBRATION,
      };
      const sheets = {
        test: await print('test', profile),
        plain: await print('calib', profile),
        moved: await print('calib', profile, CALIBRATION),
      };
      for (const [name, file] of Object.entries(sheets)) {
        const page = await pageOf(file);
        assert.equal(page.pages, 1, `${name} sheet: one page`);
        assert.ok(Math.abs(page.widthMm - row.size[0]) < 0.5 && Math.abs(page.heightMm - row.size[1]) < 0.5,
          `${name} sheet: page ${page.widthMm.toFixed(1)} x ${page.heightMm.toFixed(1)} mm, expected ${row.size.join(' x ')}`);
      }

      // The test sheet keeps to the geometry although the profile is calibrated.
      close(crossCentre(await raster(sheets.test), row.map(89, 45)), row.map(89, 45), 0.3, 'test sheet centre cross');

      const plain = await raster(sheets.plain);
      const moved = await raster(sheets.moved);
      for (const [u, v, name] of [[20, 20, 'A'], [158, 70, 'B']]) {
        const at = crossCentre(plain, row.map(u, v));
        close(at, row.map(u, v), 0.5, `uncalibrated cross ${name}`);
        const shifted = crossCentre(moved, row.map(u + CALIBRATION.offsetX, v + CALIBRATION.offsetY));
        const expected = row.map(u + CALIBRATION.offsetX, v + CALIBRATION.offsetY);
        const [dx, dy] = [expected[0] - row.map(u, v)[0], expected[1] - row.map(u, v)[1]];
        close(shifted, [at[0] + dx, at[1] + dy], 0.3, `calibrated cross ${name} moved from the uncalibrated one`);
      }
    });
  }

  test('the print dialog command is granted and checks its page size', async () => {
    const missing = await app.invoke('plugin:printing|print_dialog', { pageWidthMm: 90 });
    assert.match(missing.error ?? '', /pageHeightMm/);
  });
});
