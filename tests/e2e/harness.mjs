// End-to-end harness: the real program under Xvfb, started by WebKitWebDriver and driven through
// a small W3C WebDriver client. Every step has a time-out; everything started is ended by its
// process id. Each environment gets fresh XDG folders, so every test starts on an empty data folder.
//
//   const env = await startEnvironment();          // Xvfb, session bus, notification daemon, folders
//   const app = await startApp(env);               // driver + program, one session
//   await app.execute('return document.title');    // script in the page
//   await app.invoke('get_app_version');           // { ok: "2.1.0" } or { error: "..." }
//   await app.stop(); await env.stop();
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, chmod, rm, readdir, readFile, access } from 'node:fs/promises';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const buildDir = fileURLToPath(new URL('../../build/', import.meta.url));
// The test variant of the program: the program with every test hook (tests/variants/test_hooks.h).
export const binary = process.env.VESK_BINARY ?? path.join(buildDir, 'tests/vesk_automation');
// The same with the test trust anchors: it trusts the keys in tests/keys and takes its signed
// documents from tests/support/https_server.mjs (VESK_TEST_HTTPS_PORT).
export const testKeysBinary = process.env.VESK_TESTKEYS_BINARY ?? path.join(buildDir, 'tests/vesk_testkeys');
// The program a user runs: no test hook, so no driver can start it; startProcess it directly.
export const shippedProgram = process.env.VESK_PROGRAM ?? path.join(buildDir, 'vesk');
export const identifier = 'com.vesk.cheques';

export function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it returns a truthy value.
export async function waitFor(probe, { timeout = 10000, interval = 100, what = 'a condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what} (last: ${last})`);
    await sleep(interval);
  }
}

const exists = (p) => access(p).then(() => true, () => false);

function kill(pid) {
  try {
    process.kill(pid, 'SIGKILL');
  } catch {
    // already gone
  }
}

// Ends `pid` and everything below it (the program's web and network processes), leaves first.
export async function killTree(pid) {
  const below = [];
  const walk = async (p) => {
    for (const c of await childPids(p)) {
      below.push(c);
      await walk(c);
    }
  };
  await walk(pid);
  kill(pid);
  for (const c of below) kill(c);
  // SIGKILL is not instant: wait until they are gone, so nothing writes into folders being removed.
  await waitFor(async () => !(await Promise.all([pid, ...below].map(isRunning))).some(Boolean), {
    timeout: 5000,
    what: `process ${pid} to end`,
  }).catch(() => {});
}

// Children of `pid`, from /proc (the program is the driver's child).
export async function childPids(pid) {
  const out = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) out.push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  return out;
}

// The page's web process below the program `pid`, if one runs.
export async function webProcessOf(pid) {
  for (const c of await childPids(pid)) {
    const comm = await readFile(`/proc/${c}/comm`, 'utf8').catch(() => '');
    if (comm.startsWith('WebKitWebProces')) return c;
  }
  return undefined;
}

export const isRunning = async (pid) => {
  try {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
};

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// Starts a process whose output goes to this test's log; returns it with an `exited` promise.
export function startProcess(cmd, args, env, { stdio } = {}) {
  const child = spawn(cmd, args, { env, stdio: stdio ?? ['ignore', 'inherit', 'inherit'] });
  child.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  child.on('error', () => {});
  return child;
}

async function startXvfb(env) {
  const child = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], env, {
    stdio: ['ignore', 'ignore', 'inherit', 'pipe'],
  });
  const display = await withTimeout(
    new Promise((resolve, reject) => {
      let text = '';
      child.stdio[3].on('data', (d) => {
        text += d;
        if (text.includes('\n')) resolve(`:${text.trim()}`);
      });
      child.on('exit', () => reject(new Error('Xvfb ended before it was ready')));
    }),
    15000,
    'Xvfb to start',
  );
  return { child, display };
}

// Xvfb, a private session bus with a notification daemon, and fresh XDG folders.
export async function startEnvironment({ notifications = true } = {}) {
  const root = await mkdtemp(path.join(tmpdir(), 'vesk-e2e-'));
  const dirs = {
    root,
    home: path.join(root, 'home'),
    data: path.join(root, 'data'),
    config: path.join(root, 'config'),
    cache: path.join(root, 'cache'),
    runtime: path.join(root, 'runtime'),
  };
  for (const d of Object.values(dirs)) await mkdir(d, { recursive: true });
  await chmod(dirs.runtime, 0o700);
  const env = {
    PATH: process.env.PATH,
    HOME: dirs.home,
    XDG_DATA_HOME: dirs.data,
    XDG_CONFIG_HOME: dirs.config,
    XDG_CACHE_HOME: dirs.cache,
    XDG_RUNTIME_DIR: dirs.runtime,
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    LANG: 'C.UTF-8',
    // Nothing leaves the machine: the program's HTTP client goes through a proxy on loopback
    // that is not there (so no outside name is even looked up); loopback itself stays direct.
    http_proxy: 'http://127.0.0.1:9',
    https_proxy: 'http://127.0.0.1:9',
    all_proxy: 'http://127.0.0.1:9',
    no_proxy: '127.0.0.1,localhost',
    // Xvfb has no GPU, so WebKit's GL compositing would run on Mesa's software rasteriser, whose
    // threads now and then crash the page's process (or stall a print) on a loaded machine.
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const started = [];
  const stop = async () => {
    for (const child of started.reverse()) await killTree(child.pid);
    await Promise.all(started.map((c) => withTimeout(c.exited, 5000, 'a helper to end').catch(() => {})));
    await rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  try {
    const x = await startXvfb(env);
    started.push(x.child);
    env.DISPLAY = x.display;
    const bus = path.join(dirs.runtime, 'bus');
    const dbus = startProcess('dbus-daemon', ['--session', '--nofork', '--nopidfile', `--address=unix:path=${bus}`], env, {
      stdio: ['ignore', 'ignore', 'ignore'],
    });
    started.push(dbus);
    await waitFor(() => exists(bus), { timeout: 10000, what: 'the session bus' });
    env.DBUS_SESSION_BUS_ADDRESS = `unix:path=${bus}`;
    if (notifications) started.push(startProcess('dunst', [], env, { stdio: ['ignore', 'ignore', 'ignore'] }));
  } catch (e) {
    await stop();
    throw e;
  }
  return { env, dirs, stop };
}

async function request(base, method, route, body, ms = 30000) {
  const res = await withTimeout(
    fetch(base + route, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    }),
    ms,
    `${method} ${route}`,
  );
  const json = await res.json().catch(() => ({}));
  if (!res.ok) {
    const v = json.value ?? {};
    throw new Error(`${method} ${route}: ${res.status} ${v.error ?? ''} ${v.message ?? ''}`);
  }
  return json.value;
}

// The driver and the program with one session. `extraEnv` goes to the driver and so the program;
// `program` is the executable, a test variant (testKeysBinary for signed downloads).
export async function startApp(environment, { args = [], extraEnv = {}, program = binary } = {}) {
  const port = await freePort();
  const env = { ...environment.env, VESK_AUTOMATION: '1', ...extraEnv };
  const driver = startProcess('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], env);
  const base = `http://127.0.0.1:${port}`;
  let sessionId;
  let programPid;
  const stop = async () => {
    if (sessionId) await request(base, 'DELETE', `/session/${sessionId}`, undefined, 5000).catch(() => {});
    sessionId = undefined;
    // The program is the driver's child; end both by their ids.
    const pids = programPid ? [programPid] : await childPids(driver.pid);
    for (const pid of pids) await killTree(pid);
    await killTree(driver.pid);
    await withTimeout(driver.exited, 5000, 'the driver to end').catch(() => {});
  };
  try {
    await waitFor(() => request(base, 'GET', '/status', undefined, 1000).then((v) => v.ready), {
      timeout: 10000,
      what: 'WebKitWebDriver',
    });
    const session = await request(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args } } },
    }, 60000);
    sessionId = session.sessionId;
    programPid = (await childPids(driver.pid)).find(Boolean);
  } catch (e) {
    await stop();
    throw e;
  }

  const app = {
    env,
    get pid() {
      return programPid;
    },
    // Runs `script` (a function body) in the page; resolves with its return value.
    execute: (script, ...scriptArgs) =>
      request(base, 'POST', `/session/${sessionId}/execute/sync`, { script, args: scriptArgs }),
    // Like execute, with the callback as the last argument (`arguments[arguments.length - 1]`).
    executeAsync: (script, ...scriptArgs) =>
      request(base, 'POST', `/session/${sessionId}/execute/async`, { script, args: scriptArgs }),
    // Calls a command through the page's bridge: { ok: value } or { error: text }.
    invoke: (command, commandArgs = {}) =>
      app.executeAsync(
        `const done = arguments[arguments.length - 1];
         window.__VESK_IPC__.invoke(arguments[0], arguments[1]).then(
           (ok) => done({ ok }), (error) => done({ error: String(error) }));`,
        command,
        commandArgs,
      ),
    // Moves or resizes the program's window ({ width, height }, in px).
    setWindowRect: (rect) => request(base, 'POST', `/session/${sessionId}/window/rect`, rect),
    // Waits until the page has loaded and the bridge is there.
    ready: () =>
      waitFor(() => app.execute("return document.readyState === 'complete' && !!window.__VESK_IPC__"), {
        timeout: 20000,
        what: 'the page and its bridge',
      }),
    stop,
  };
  await app.ready();
  return app;
}

// Sends one message to the running instance's socket, as a second start or an automation test does.
export function sendToInstance(environment, message) {
  const socket = path.join(environment.dirs.runtime, `${identifier}.sock`);
  return withTimeout(
    new Promise((resolve, reject) => {
      const c = connect(socket, () => c.write(JSON.stringify(message) + '\n'));
      let answer = '';
      c.on('data', (d) => (answer += d));
      c.on('end', () => resolve(answer.trim()));
      c.on('error', reject);
    }),
    5000,
    'the running instance to answer',
  );
}
