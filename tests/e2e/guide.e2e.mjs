// The user guide and the legal notice in the real program (built with the test trust anchors):
// Alt+U opens the guide in each interface language with its pictures drawn, the legal notice
// opens from its footer link in the three languages, and a signed newer edition served by the
// local HTTPS server replaces the built-in guide while a tampered one is refused.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { startApp, startEnvironment, testKeysBinary, waitFor } from './harness.mjs';
import { reloadMainWindow } from './main_window_helpers.mjs';
import { startHttpsServer } from '../support/https_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

const run = promisify(execFile);
const signTool = process.env.VESK_TEST_SIGN ?? path.resolve(here, '../../build/tests/vesk_test_sign');
const testKey = path.resolve(here, '../keys/profiles_test.key');
const BUILT_IN_VERSION = 1796858407;

const picture = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" width="40" height="20"><rect width="40" height="20" fill="#1d4ed8"/></svg>';
const edition = (version) =>
  JSON.stringify({
    schemaVersion: 1,
    version,
    release: '2.1.0',
    toc: [{ n: 1, slug: 'news', name: { en: 'What is new', si: 'අලුත් දේ', ta: 'புதியவை' }, ready: true }],
    chapters: [
      {
        n: 1,
        slug: 'news',
        title: { en: 'Online edition' },
        lead: { en: 'Fetched from the maker.' },
        blocks: [{ type: 'textFigure', text: { en: 'A new picture.' }, figure: { src: { en: 'img/news-en.svg' }, alt: { en: 'News' } } }],
      },
    ],
    images: { 'img/news-en.svg': createHash('sha256').update(picture).digest('hex') },
  });

const LANGS = [
  { code: 'en', name: 'English', title: 'Vesk — Official User Guide & Operating Manual', chapter: 'Installing and updating Vesk' },
  { code: 'si', name: 'සිංහල', title: 'Vesk — නිල පරිශීලක මාර්ගෝපදේශය සහ මෙහෙයුම් අත්පොත', chapter: 'Vesk ස්ථාපනය සහ යාවත්කාලීන කිරීම' },
  { code: 'ta', name: 'தமிழ்', title: 'Vesk — அதிகாரப்பூர்வ பயனர் வழிகாட்டி மற்றும் இயக்கக் கையேடு', chapter: 'Vesk நிறுவுதல் மற்றும் புதுப்பித்தல்' },
];

describe('user guide and legal notice', () => {
  let root;
  let server;
  let env;
  let app;

  const serve = async (body, { tamper = false } = {}) => {
    const dir = path.join(root, 'guide-export');
    await mkdir(path.join(dir, 'img'), { recursive: true });
    await writeFile(path.join(dir, 'img', 'news-en.svg'), picture);
    const doc = path.join(dir, 'guide.json');
    await writeFile(doc, body);
    await run(signTool, ['sign', testKey, 'VESK-GUIDE-V1', 'guide', doc, `${doc}.sig`]);
    if (tamper) await writeFile(doc, body.replace('Online edition', 'Tampered edition'));
  };
  const chooseLanguage = async (name) => {
    await app.execute("document.querySelector('.custom-lang-select .custom-select-trigger').click()");
    await waitFor(
      () =>
        app.execute(
          `const o = [...document.querySelectorAll('[role="option"]')].find((x) => x.textContent.trim() === arguments[0]);
           if (!o) return false; o.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 })); return true;`,
          name,
        ),
      { what: `the language ${name}` },
    );
  };
  const pressKey = (init) => app.execute('window.dispatchEvent(new KeyboardEvent("keydown", Object.assign({ bubbles: true, cancelable: true }, arguments[0])))', init);
  const guideState = () =>
    app.execute(`const c = document.querySelector('.guide-modal-container');
      if (!c) return null;
      return {
        lang: c.getAttribute('lang'),
        title: c.querySelector('.calib-header-title').textContent.trim(),
        chapter: c.querySelector('.guide-content-display h1')?.textContent ?? '',
        tab: c.querySelector('.lang-tab-btn.active')?.textContent ?? '',
        chapters: c.querySelectorAll('.guide-nav-btn').length,
        drawn: [...c.querySelectorAll('.guide-content-display svg.vesk-ill')].filter((s) => s.getBoundingClientRect().width > 50).length,
        images: [...c.querySelectorAll('img.guide-ill-img')].filter((i) => i.complete && i.naturalWidth > 0).length,
      };`);
  const reload = () => reloadMainWindow(app);

  before(async () => {
    root = await mkdtemp(path.join(os.tmpdir(), 'vesk-guide-'));
    server = await startHttpsServer({ root });
    env = await startEnvironment({ notifications: false });
    app = await startApp(env, { program: testKeysBinary, extraEnv: { VESK_TEST_HTTPS_PORT: String(server.port) } });
    await waitFor(() => app.execute("return !!document.querySelector('.app-root[data-main-ready]')"), { timeout: 20000, what: 'the main window' });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
    await server?.close();
    if (root) await rm(root, { recursive: true, force: true });
  });

  test('Alt+U opens the guide in each interface language with its pictures drawn', async () => {
    for (const lang of LANGS) {
      await chooseLanguage(lang.name);
      await pressKey({ key: 'u', code: 'KeyU', altKey: true });
      const state = await waitFor(async () => {
        const s = await guideState();
        return s && s.lang === lang.code && s.drawn > 0 ? s : false;
      }, { timeout: 15000, what: `the guide in ${lang.code}` });
      assert.equal(state.title, lang.title);
      assert.equal(state.tab, lang.name);
      assert.equal(state.chapter, lang.chapter);
      assert.equal(state.chapters, 9);
      // Each language's pictures are modules of their own, loaded on first use: wait for this language's.
      const inLanguage = (label) => !!label && (lang.code === 'en' ? /update/i.test(label) : !/^[\x00-\x7f]*$/.test(label));
      let label = null;
      await waitFor(async () => {
        label = await app.execute("const s = document.querySelector('.guide-content-display svg.vesk-ill'); return s && s.getAttribute('aria-label')");
        return inLanguage(label);
      }, { timeout: 15000, what: `the picture in ${lang.code}` }).catch(() => {});
      assert.ok(inLanguage(label), `picture in ${lang.code}: ${label}`);
      await pressKey({ key: 'Escape', code: 'Escape' });
      await waitFor(async () => (await guideState()) === null, { what: 'the guide to close' });
    }
    await chooseLanguage('English');
  });

  test('the legal notice opens from its link and shows each language', async () => {
    await app.execute("[...document.querySelectorAll('.footer-legal-link')].find((a) => a.textContent.includes('Alt+L')).click()");
    await waitFor(() => app.execute("return !!document.querySelector('.legal-modal-container')"), { what: 'the legal notice' });
    for (const [name, code, words] of [['English', 'EN', 'ORVANTIX is not liable'], ['සිංහල', 'SI', 'ORVANTIX වගකියනු නොලැබේ'], ['தமிழ்', 'TA', 'ORVANTIX பொறுப்பாகாது']]) {
      await app.execute("[...document.querySelectorAll('.legal-lang-tabs .lang-tab-btn')].find((b) => b.textContent === arguments[0]).click()", name);
      const read = () =>
        app.execute(`return {
           text: document.getElementById('printable-legal-content').innerText,
           print: [...document.querySelectorAll('.legal-modal-footer button')].map((b) => b.textContent.trim()),
           links: [...document.querySelectorAll('#printable-legal-content .legal-link')].map((a) => a.textContent),
         };`);
      // A loaded machine may take a moment to draw the chosen language.
      let shown = await read();
      await waitFor(async () => (shown = await read()).text.includes(words), { timeout: 10000, what: `the notice in ${code}` }).catch(() => {});
      assert.match(shown.text, /^VESK/);
      assert.ok(shown.text.includes(words), `${code}: ${shown.text.slice(0, 200)}`);
      assert.deepEqual(shown.print, [`Print (${code})`, 'Close']);
      const folder = code === 'EN' ? '' : `${code.toLowerCase()}/`;
      assert.equal(shown.links.length, 2);
      assert.ok(shown.links[0].endsWith(`/${folder}privacy/`) && shown.links[1].endsWith(`/${folder}terms/`), shown.links.join(' '));
    }
    await app.execute("[...document.querySelectorAll('.legal-modal-footer button')].find((b) => b.textContent.trim() === 'Close').click()");
    await waitFor(() => app.execute("return !document.querySelector('.legal-modal-container')"), { what: 'the notice to close' });
  });

  test('a tampered edition is refused; a signed newer one replaces the built-in guide', async () => {
    await serve(edition(BUILT_IN_VERSION + 10), { tamper: true });
    const refused = await app.invoke('refresh_remote_guide', { minVersion: BUILT_IN_VERSION, minRelease: '2.1.0' });
    assert.ok(refused.error && /signature/i.test(refused.error), JSON.stringify(refused));
    await reload();
    await pressKey({ key: 'u', code: 'KeyU', altKey: true });
    const kept = await waitFor(async () => {
      const s = await guideState();
      return s && s.drawn > 0 ? s : false;
    }, { what: 'the built-in guide' });
    assert.equal(kept.chapter, 'Installing and updating Vesk');
    await pressKey({ key: 'Escape', code: 'Escape' });

    await serve(edition(BUILT_IN_VERSION + 10));
    assert.deepEqual(await app.invoke('refresh_remote_guide', { minVersion: BUILT_IN_VERSION, minRelease: '2.1.0' }), { ok: BUILT_IN_VERSION + 10 });
    await reload();
    await pressKey({ key: 'u', code: 'KeyU', altKey: true });
    const online = await waitFor(async () => {
      const s = await guideState();
      return s && s.chapter === 'Online edition' && s.images === 1 ? s : false;
    }, { timeout: 15000, what: 'the online edition' });
    assert.equal(online.chapters, 1);
  });
});
