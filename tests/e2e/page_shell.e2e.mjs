// The page in the real program: the splash gives way to the main window, the bundled fonts load
// under the page's policy, switching to Sinhala and Tamil re-translates what is shown, and a
// component that fails while rendering shows the error alert and leaves a row in the error log.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';

import { startApp, startEnvironment, waitFor } from './harness.mjs';

const run = promisify(execFile);

// Characters of one script in what the page shows.
const scriptCount = (app, range) =>
  app.execute(`return (document.body.innerText.match(new RegExp('[' + arguments[0] + ']', 'gu')) || []).length;`, range);
const SINHALA = '\\u0D80-\\u0DFF';
const TAMIL = '\\u0B80-\\u0BFF';

// Picks a language in the title bar's language selector (the drop-down that shows the current one).
async function pickLanguage(app, current, next) {
  const picked = await app.execute(
    `const [current, next] = arguments;
     const trigger = [...document.querySelectorAll('.custom-select-trigger')]
       .find((el) => el.textContent.trim() === current);
     if (!trigger) return 'no selector showing ' + current;
     trigger.click();
     const item = [...document.querySelectorAll('.custom-select-item')].find((el) => el.textContent.trim() === next);
     if (!item) return 'no item ' + next;
     item.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
     return 'ok';`,
    current,
    next,
  );
  assert.equal(picked, 'ok');
}

async function findFile(dir, name) {
  for (const entry of await readdir(dir, { withFileTypes: true }).catch(() => [])) {
    const p = path.join(dir, entry.name);
    if (entry.isFile() && entry.name === name) return p;
    if (entry.isDirectory()) {
      const found = await findFile(p, name);
      if (found) return found;
    }
  }
  return null;
}

describe('the page shell in the real program', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment({ notifications: false });
    app = await startApp(env);
    await waitFor(() => app.execute("return !document.querySelector('.vk-splash') && document.getElementById('root').children.length > 0"), {
      timeout: 15000,
      what: 'the first render to replace the splash',
    });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('starts in English with the bundled fonts and the main style sheet', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const loads = ['400 13px Inter', '600 13px "Noto Sans Sinhala"', '400 13px "Noto Sans Tamil"'];
      Promise.all([
        document.fonts.load(loads[0], 'Vesk'),
        document.fonts.load(loads[1], 'චෙක්පත'),
        document.fonts.load(loads[2], 'காசோலை'),
      ]).then((sets) => done({
        loaded: sets.map((s) => s.length),
        font: getComputedStyle(document.body).fontFamily,
        size: getComputedStyle(document.body).fontSize,
        lang: document.documentElement.lang,
        title: document.title,
        dataLang: document.body.dataset.lang ?? null,
      }), (e) => done({ error: String(e) }));`);
    assert.deepEqual(r.loaded, [1, 1, 1], JSON.stringify(r));
    assert.match(r.font, /^Inter, "?Noto Sans Sinhala"?, "?Noto Sans Tamil"?, sans-serif$/);
    assert.equal(r.size, '13px');
    assert.equal(r.lang, 'en');
    assert.equal(r.title, 'Vesk');
  });

  test('switching to Sinhala and Tamil re-translates what is shown, and back to English', async () => {
    const englishSinhala = await scriptCount(app, SINHALA);
    const englishTamil = await scriptCount(app, TAMIL);

    await pickLanguage(app, 'English', 'සිංහල');
    await waitFor(() => app.execute("return document.body.dataset.lang === 'si'"), { what: 'data-lang si' });
    await waitFor(async () => (await scriptCount(app, SINHALA)) > englishSinhala + 20, { what: 'Sinhala texts on screen' });

    await pickLanguage(app, 'සිංහල', 'தமிழ்');
    await waitFor(() => app.execute("return document.body.dataset.lang === 'ta'"), { what: 'data-lang ta' });
    await waitFor(async () => (await scriptCount(app, TAMIL)) > englishTamil + 20, { what: 'Tamil texts on screen' });
    assert.equal(await scriptCount(app, SINHALA), englishSinhala);
    const sizes = await app.execute("return [...document.querySelectorAll('.ui-btn')].map((b) => getComputedStyle(b).fontSize)");
    assert.ok(sizes.length > 0);
    assert.deepEqual([...new Set(sizes)], ['11px']);

    await pickLanguage(app, 'தமிழ்', 'English');
    await waitFor(() => app.execute("return document.body.dataset.lang === 'en'"), { what: 'data-lang en' });
    assert.equal(await scriptCount(app, TAMIL), englishTamil);
    assert.equal(await scriptCount(app, SINHALA), englishSinhala);
  });

  test('a component failing while rendering shows the error alert and writes an error-log row', async () => {
    await waitFor(() => app.execute('return !!window.__VESK_AUTOMATION__'), { what: 'the automation hook' });
    await app.execute("window.__VESK_AUTOMATION__.forceRenderError('forced by the page shell e2e test')");
    const alert = await waitFor(
      () => app.execute("const a = document.querySelector('[role=alertdialog]'); return a && a.innerText"),
      { what: 'the error alert' },
    );
    assert.match(alert, /Something went wrong/);
    assert.match(alert, /Reload/);

    const db = await waitFor(() => findFile(env.dirs.data, 'vesk.sqlite'), { what: 'the database file' });
    const rows = await waitFor(
      async () => {
        const { stdout } = await run('sqlite3', ['-readonly', db, "SELECT message FROM error_logs WHERE message LIKE '[AutomationProbe]%'"]);
        return stdout.trim();
      },
      { what: 'the error-log row' },
    );
    // The component stack's lines read "Name@url" in WebKit ("at Name" in other engines).
    assert.match(rows, /^\[AutomationProbe\] forced by the page shell e2e test (at |\S*@)/);

    // Close clears the failure; the rest of the window kept working throughout.
    await app.execute("[...document.querySelectorAll('[role=alertdialog] button')].find((b) => b.textContent === 'Close').click()");
    await waitFor(() => app.execute("return !document.querySelector('[role=alertdialog]')"), { what: 'the alert to close' });
    assert.equal(await app.execute("return !!document.querySelector('.custom-select-trigger')"), true);
  });
});
