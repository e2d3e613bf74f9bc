// The real program: its page under the production policy, the bridge and its key, built-in
// commands against the grants, hiding on close, the second start, the tray's items.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { connect } from 'node:net';
import path from 'node:path';

import {
  binary,
  identifier,
  isRunning,
  killTree,
  sendToInstance,
  shippedProgram,
  sleep,
  startApp,
  startEnvironment,
  startProcess,
  waitFor,
  withTimeout,
} from './harness.mjs';

const PNG_1X1 =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

describe('the program driven through WebKitWebDriver', () => {
  let env;
  let app;
  before(async () => {
    env = await startEnvironment();
    app = await startApp(env, { args: ['--minimized'] });
  });
  after(async () => {
    await app?.stop();
    await env?.stop();
  });

  test('the page runs under the production policy: no inline script, data: images show', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      window.__inlineRan = false;
      const s = document.createElement('script');
      s.textContent = 'window.__inlineRan = true;';
      document.head.appendChild(s);
      const img = new Image();
      const finish = (width) => setTimeout(() => done({ inline: window.__inlineRan, width, violations }), 100);
      img.onload = () => finish(img.naturalWidth);
      img.onerror = () => finish(-1);
      img.src = '${PNG_1X1}';`);
    assert.equal(r.inline, false);
    assert.ok(r.violations.some((d) => d.startsWith('script-src')), JSON.stringify(r.violations));
    assert.equal(r.width, 1);
  });

  test('inline styles apply; other origins are refused; the restored size is 1280 x 720', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
      const div = document.createElement('div');
      div.setAttribute('style', 'color: rgb(1, 2, 3)');
      document.body.appendChild(div);
      const color = getComputedStyle(div).color;
      div.remove();
      fetch('https://127.0.0.1:9/x').then(() => 'fetched', (e) => 'refused').then((outcome) =>
        setTimeout(() => done({ color, outcome, violations, size: [window.innerWidth, window.innerHeight] }), 100));`);
    assert.equal(r.color, 'rgb(1, 2, 3)');
    assert.equal(r.outcome, 'refused');
    assert.ok(r.violations.includes('connect-src'), JSON.stringify(r.violations));
    // No window manager runs under Xvfb, so the window keeps its restored size.
    assert.deepEqual(r.size, [1280, 720]);
  });

  test('notifications reach the notification daemon; the clipboard takes text', async () => {
    assert.deepEqual(await app.invoke('plugin:notification|is_permission_granted'), { ok: true });
    assert.deepEqual(await app.invoke('plugin:notification|notify', { title: 'Cheques due', body: '2 cheques' }), { ok: null });
    assert.deepEqual(await app.invoke('plugin:clipboard|write_text', { text: 'ABCD-1234' }), { ok: null });
  });

  test('the page is served with its policy header: script hashes added, style-src unchanged', async () => {
    const policy = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      fetch('/index.html').then((r) => done(r.headers.get('content-security-policy')), (e) => done(String(e)));`);
    const directives = Object.fromEntries(policy.split('; ').map((d) => [d.split(' ')[0], d.slice(d.indexOf(' ') + 1)]));
    assert.equal(directives['style-src'], "'self' 'unsafe-inline'");
    assert.match(directives['script-src'], /^'self'( 'sha256-[A-Za-z0-9+/]{43}=')+$/);
    assert.equal(directives['connect-src'], "'self' ipc: http://ipc.localhost");
    const missing = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      fetch('/no-such-file.js').then((r) => done(r.status), (e) => done(String(e)));`);
    assert.equal(missing, 404);
  });

  test('the bridge answers our commands and names unknown ones', async () => {
    assert.deepEqual(await app.invoke('get_app_version'), { ok: '2.1.0' });
    assert.deepEqual(await app.invoke('no_such_command'), { error: 'Command no_such_command not found' });
  });

  test('a message with a wrong or missing key is refused', async () => {
    const r = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const post = (m) => window.webkit.messageHandlers.vesk.postMessage(m).then(
        (v) => ({ answered: v }), (e) => ({ refused: String(e && e.message || e) }));
      Promise.all([
        post({ key: '0'.repeat(64), command: 'get_app_version', args: {} }),
        post({ command: 'get_app_version', args: {} }),
      ]).then(done);`);
    for (const answer of r) {
      assert.equal(answer.answered, undefined);
      assert.match(answer.refused, /invoke key/);
    }
  });

  test('built-in commands outside the grants are refused, granted ones run', async () => {
    for (const name of ['plugin:window|set_size', 'plugin:window|set_title', 'plugin:process|exit', 'plugin:autostart|enable']) {
      const r = await app.invoke(name, {});
      assert.match(r.error ?? '', /not allowed/, name);
    }
    assert.deepEqual(await app.invoke('plugin:opener|open_url', { url: 'file:///etc/passwd' }), {
      error: 'Opening the address file:///etc/passwd is not allowed',
    });
    assert.match((await app.invoke('plugin:fs|read_text_file', { path: '/etc/hostname' })).error, /not chosen/);
    assert.deepEqual(await app.invoke('plugin:path|join', { parts: ['/a', 'b', 'c.txt'] }), { ok: '/a/b/c.txt' });
  });

  test('files are open to the page only once chosen in a dialog, and never the web view\'s own', async () => {
    const target = path.join(env.dirs.home, 'vesk_backup_2026-12-19.json');
    assert.match((await app.invoke('plugin:fs|write_text_file', { path: target, contents: '{}' })).error, /not chosen/);
    assert.equal(await sendToInstance(env, { kind: 'dialog-answer', path: target }), 'ok');
    const chosen = await app.invoke('plugin:dialog|save', { title: 'Save', defaultPath: 'vesk_backup.json' });
    assert.deepEqual(chosen, { ok: target });
    assert.deepEqual(await app.invoke('plugin:fs|write_text_file', { path: target, contents: '{"version":"2.0"}' }), { ok: null });
    assert.equal(await readFile(target, 'utf8'), '{"version":"2.0"}');
    assert.deepEqual(await app.invoke('plugin:fs|read_text_file', { path: target }), { ok: '{"version":"2.0"}' });

    const inside = path.join(env.dirs.data, 'com.vesk.cheques', 'EBWebView', 'data', 'x.json');
    await sendToInstance(env, { kind: 'dialog-answer', path: inside });
    assert.deepEqual(await app.invoke('plugin:dialog|open', {}), { ok: inside });
    assert.match((await app.invoke('plugin:fs|read_text_file', { path: inside })).error, /web view/);

    await sendToInstance(env, { kind: 'dialog-answer', path: null });
    assert.deepEqual(await app.invoke('plugin:dialog|open', {}), { ok: null });
  });

  test('set-up ran after the window: start at logon with "--minimized", and the data folder', async () => {
    const entry = await readFile(path.join(env.dirs.config, 'autostart', 'com.vesk.cheques.desktop'), 'utf8');
    assert.ok(entry.split('\n').includes(`Exec="${binary}" --minimized`), entry);
    const header = await readFile(path.join(env.dirs.data, 'com.vesk.cheques', 'vesk.sqlite'));
    assert.equal(header.subarray(0, 15).toString(), 'SQLite format 3');
  });

  test('closing hides the window; a second start reveals it and ends at once', async () => {
    assert.deepEqual(await app.invoke('plugin:window|is_visible'), { ok: true });
    assert.deepEqual(await app.invoke('plugin:window|close'), { ok: null });
    await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === false, { what: 'the window to hide' });
    // The page stays loaded while hidden.
    assert.deepEqual(await app.invoke('get_app_version'), { ok: '2.1.0' });

    const second = startProcess(binary, [], { ...env.env });
    const ended = await withTimeout(second.exited, 15000, 'the second start to end').catch(async (e) => {
      await killTree(second.pid);
      throw e;
    });
    assert.deepEqual(ended, { code: 0, signal: null });
    assert.equal(await isRunning(second.pid), false);
    await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === true, { what: 'the window to show' });
  });

  test('silent peers on the instance socket do not keep a second start out', async () => {
    // Forty peers that never speak, each replaced as soon as the program drops it.
    const socket = path.join(env.dirs.runtime, `${identifier}.sock`);
    const silent = new Set();
    let stopped = false;
    const openSilent = () => {
      if (stopped) return;
      const c = connect(socket);
      silent.add(c);
      c.on('error', () => {});
      c.on('close', () => {
        silent.delete(c);
        openSilent();
      });
    };
    for (let i = 0; i < 40; i++) openSilent();
    try {
      await sleep(300);
      await app.invoke('plugin:window|close');
      await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === false, { what: 'the window to hide' });
      const second = startProcess(binary, [], { ...env.env });
      const ended = await withTimeout(second.exited, 15000, 'the second start to end').catch(async (e) => {
        await killTree(second.pid);
        throw e;
      });
      assert.deepEqual(ended, { code: 0, signal: null });
      await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === true, { what: 'the window to show' });
    } finally {
      stopped = true;
      for (const c of silent) c.destroy();
    }
  });

  test('"Check for Updates" shows the hidden window and tells the page', async () => {
    await app.execute(`
      window.__trayEvents = [];
      window.__VESK_IPC__.listen('tray-check-update', (p) => window.__trayEvents.push(p));`);
    await app.invoke('plugin:window|close');
    await waitFor(async () => (await app.invoke('plugin:window|is_visible')).ok === false, { what: 'the window to hide' });
    assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'updates' }), 'ok');
    await waitFor(async () => (await app.execute('return window.__trayEvents.length')) === 1, { what: 'the event' });
    assert.deepEqual(await app.execute('return window.__trayEvents'), ['check']);
    assert.deepEqual(await app.invoke('plugin:window|is_visible'), { ok: true });
  });

  test('a listener that unlistened hears nothing more', async () => {
    await app.execute(`
      window.__heard = [];
      const stop = window.__VESK_IPC__.listen('tray-check-update', (p) => window.__heard.push('first:' + p));
      window.__VESK_IPC__.listen('tray-check-update', (p) => window.__heard.push('second:' + p));
      stop();`);
    assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'updates' }), 'ok');
    await waitFor(async () => (await app.execute('return window.__heard.length')) > 0, { what: 'the event' });
    assert.deepEqual(await app.execute('return window.__heard'), ['second:check']);
  });
});

describe('the program started on its own', () => {
  let env;
  before(async () => {
    env = await startEnvironment({ notifications: false });
  });
  after(async () => {
    await env?.stop();
  });

  const socketReady = (child) =>
    waitFor(async () => {
      if (child.exitCode !== null) throw new Error(`the program ended with ${child.exitCode}`);
      return (await sendToInstance(env, { kind: 'ping' }).catch(() => '')) === 'ok';
    }, { timeout: 20000, what: 'the program to listen' });

  test('"Exit" ends the program with code 0', async () => {
    const program = startProcess(binary, [], { ...env.env, VESK_AUTOMATION: '1' });
    try {
      await socketReady(program);
      assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'exit' }), 'ok');
      assert.deepEqual(await withTimeout(program.exited, 10000, 'the program to exit'), { code: 0, signal: null });
    } finally {
      await killTree(program.pid);
    }
  });

  // The program a user runs has no test hook even when told to; a test variant only when told.
  for (const [what, program, extra] of [
    ['the program a user runs', shippedProgram, { VESK_AUTOMATION: '1' }],
    ['a test variant without VESK_AUTOMATION', binary, {}],
  ]) {
    test(`${what} ignores the tray test hook`, async () => {
      const started = startProcess(program, [], { ...env.env, ...extra });
      try {
        await socketReady(started);
        assert.equal(await sendToInstance(env, { kind: 'tray-menu', id: 'exit' }), 'ok');
        await sleep(1000);
        assert.equal(started.exitCode, null);
        assert.equal(await isRunning(started.pid), true);
      } finally {
        await killTree(started.pid);
        await withTimeout(started.exited, 5000, 'the program to end').catch(() => {});
      }
    });
  }
});
