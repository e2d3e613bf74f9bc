// Random calls through the page's bridge into the real program, run by hand (not part of ctest):
//
//   node tests/fuzz/bridge_fuzz.mjs [--calls 10000] [--seed 1]     (VESK_BINARY as for the e2e tests)
//
// Every program command and built-in command that opens no window and prints nothing is called
// with well-formed, mistyped and hostile arguments (NUL in texts, functions, symbols, cycles,
// deep nesting, huge numbers). Counted: program crashes, page-process crashes, unanswered calls
// (no answer within 90 s, or the bridge's own "did not receive" deadline) and cut texts (an answer
// that repeats the part of an argument before its NUL but not the rest).
import { isRunning, sleep, startApp, startEnvironment, webProcessOf as webProcess } from '../e2e/harness.mjs';

const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const totalCalls = option('calls', 10000);
const seed = option('seed', 1);
const batch = 100;
const maxOutstanding = 300;

// The program's commands with their argument kinds, minus print_silent (prints),
// open_printer_preferences (opens a window) and remove_old_msi_copy (starts an uninstaller).
const commands = {
  perf_mark: { name: 'text' },
  find_old_msi_copy: {},
  get_cheques_range: { from: 'optText', to: 'optText' },
  get_history_payees: {},
  get_history_banks: {},
  find_cheque_no: { bank: 'text', chequeNo: 'text' },
  get_due_cheques: { from: 'date', to: 'date' },
  get_cheque_count: {},
  get_payee_bank_stats: {},
  migrate_bank_names_cmd: {},
  get_saved_payees: {},
  get_deleted_payees: {},
  get_vouchers: {},
  save_payment_voucher: { chequeId: 'int', data: 'json' },
  restore_payees_vouchers: { savedPayees: 'optTexts', deletedPayees: 'optTexts', vouchers: 'optObject' },
  list_printers: {},
  dev_ui_lang: {},
  dev_ui_open: {},
  fetch_remote_profiles: { kind: 'text' },
  verify_remote_profiles: { kind: 'text', body: 'text', sig: 'text' },
  refresh_remote_guide: { minVersion: 'int', minRelease: 'text' },
  load_cached_guide: {},
  save_cheque: { issueDate: 'date', payee: 'text', bank: 'text', chequeNo: 'text', amount: 'number' },
  get_cheques: {},
  update_cheque_status: { id: 'int', isCancelled: 'bool' },
  delete_cheque_secure: { id: 'int', pin: 'text' },
  ensure_backup_dir: {},
  save_app_setting: { key: 'settingKey', value: 'text' },
  get_app_setting: { key: 'settingKey', defaultVal: 'text' },
  add_saved_payee: { name: 'text' },
  restore_cheques: { records: 'list' },
  delete_cheques_by_range: { fromDate: 'date', toDate: 'date', pin: 'text' },
  log_system_error: { message: 'text' },
  diagnostics_report: { uiLang: 'text' },
  get_app_version: {},
  verify_master_pin: { pin: 'text' },
  master_pin_status: {},
  set_master_pin: { newPin: 'text', oldPin: 'optText' },
  pin_recovery_request_code: {},
  pin_recovery_reset: { responseCode: 'text', newPin: 'text' },
  delete_saved_payee: { name: 'text', pin: 'text' },
  'plugin:window|is_maximized': {},
  'plugin:window|is_minimized': {},
  'plugin:window|is_visible': {},
  'plugin:window|is_focused': {},
  'plugin:window|title': {},
  'plugin:app|version': {},
  'plugin:app|name': {},
  'plugin:app|identifier': {},
  'plugin:path|join': { parts: 'texts' },
  'plugin:path|document_dir': {},
  'plugin:fs|read_text_file': { path: 'path' },
  'plugin:fs|write_text_file': { path: 'path', contents: 'text' },
  'plugin:fs|write_file': { path: 'path', data: 'text' },
  'plugin:opener|open_url': { url: 'refusedUrl' },
  'plugin:notification|is_permission_granted': {},
  'plugin:notification|request_permission': {},
  'plugin:clipboard|write_text': { text: 'text' },
  'plugin:updater|check': {},
  // Refused by the grants.
  'plugin:process|exit': { code: 'int' },
  'plugin:window|set_size': { width: 'number', height: 'number' },
  'plugin:autostart|enable': {},
};

// Runs in the page: starts `count` random calls and keeps their outcomes in window.__fuzz.
function launch(count, seedValue, table) {
  const f = (window.__fuzz ??= { next: 0, settled: 0, results: [] });
  let s = seedValue >>> 0;
  const rand = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (xs) => xs[Math.floor(rand() * xs.length)];
  const alnum = (n) => Array.from({ length: n }, () => pick('abcdefghijklmnopqrstuvwxyz0123456789')).join('');
  const withNul = [];
  const text = () => {
    const r = rand();
    if (r < 0.2) {
      const t = `${alnum(10)}\u0000${alnum(6)}`;
      withNul.push(t);
      return t;
    }
    if (r < 0.3) return '';
    if (r < 0.4) return ' \t\u00a0' + alnum(5) + '\u3000 ';
    if (r < 0.5) return 'සිංහල தமிழ் ' + alnum(4);
    if (r < 0.55) return '\ud800' + alnum(3);
    if (r < 0.6) return alnum(3).repeat(20000);
    if (r < 0.65) return "'); DROP TABLE cheques; --";
    if (r < 0.7) return '../../../etc/passwd';
    return alnum(1 + Math.floor(rand() * 12));
  };
  const hostile = (depth = 0) => {
    const r = rand();
    if (r < 0.08) return () => 1;
    if (r < 0.12) return Symbol('s');
    if (r < 0.15) return 10n;
    if (r < 0.2) return pick([NaN, Infinity, -Infinity, 1e308, -0, 2 ** 63, 2 ** 53 + 1, 3.5]);
    if (r < 0.24) return new Date(0);
    if (r < 0.28) {
      let d = [];
      for (let i = 0, n = pick([50, 65, 1000, 40000]); i < n; i++) d = [d];
      return d;
    }
    if (r < 0.31) {
      const o = { a: 1 };
      o.self = o;
      return o;
    }
    if (r < 0.35) return undefined;
    if (r < 0.45 && depth < 4) return Array.from({ length: Math.floor(rand() * 4) }, () => hostile(depth + 1));
    if (r < 0.55 && depth < 4) return Object.fromEntries(Array.from({ length: Math.floor(rand() * 4) }, () => [text(), hostile(depth + 1)]));
    if (r < 0.7) return text();
    if (r < 0.8) return Math.floor(rand() * 2e6) - 1e6;
    if (r < 0.9) return rand() < 0.5;
    return null;
  };
  const date = () => (rand() < 0.6 ? `2026-${String(1 + Math.floor(rand() * 12)).padStart(2, '0')}-${String(1 + Math.floor(rand() * 28)).padStart(2, '0')}` : text());
  const good = {
    text,
    optText: () => (rand() < 0.3 ? null : date()),
    date,
    int: () => pick([0, 1, 2, -1, 2 ** 53 - 1, Math.floor(rand() * 100)]),
    number: () => pick([0.01, 1, 1500.5, 1e9, -5, rand() * 10000]),
    bool: () => rand() < 0.5,
    json: () => hostile(),
    list: () => Array.from({ length: Math.floor(rand() * 5) }, () => ({ date: date(), payee: text(), bank: text(), chequeNo: text(), amount: rand() * 1000, isCancelled: rand() < 0.2, createdAt: text() })),
    texts: () => Array.from({ length: Math.floor(rand() * 4) }, text),
    optTexts: () => (rand() < 0.3 ? null : Array.from({ length: Math.floor(rand() * 4) }, text)),
    optObject: () => (rand() < 0.3 ? null : { 1: { vchNo: text() }, x: hostile() }),
    settingKey: () => pick(['app_theme', 'default_bank', 'saved_payees', ' SAVED_VOUCHERS ', 'app_theme ', 'master_pin_hash', text()]),
    path: () => pick(['/etc/hostname', '/tmp/x.json', 'relative.txt', '', text()]),
    refusedUrl: () => pick(['file:///etc/passwd', 'javascript:alert(1)', 'ftp://127.0.0.1/', 'vesk://localhost/', text()]),
  };
  const names = Object.keys(table);
  for (let i = 0; i < count; i++) {
    withNul.length = 0;
    let command = pick(names);
    const r = rand();
    if (r < 0.05) command = `${alnum(10)}\u0000${alnum(6)}`;
    else if (r < 0.08) command = `plugin:${alnum(4)}|${alnum(10)}\u0000${alnum(6)}`;
    if (command.includes('\u0000')) withNul.push(command);
    const args = {};
    const mode = rand();
    for (const [key, kind] of Object.entries(table[command] ?? {})) {
      if (mode < 0.6) args[key] = good[kind]();
      else if (mode < 0.9) args[key] = rand() < 0.5 ? good[kind]() : hostile();
      else if (rand() < 0.5) args[key] = hostile();
    }
    if (mode > 0.97) args[text()] = hostile();
    const id = f.next++;
    const entry = { id, command, nul: [...withNul], state: 'pending' };
    f.results[id] = entry;
    let call;
    try {
      call = window.__VESK_IPC__.invoke(command, mode > 0.995 ? pick([[1], 'x', 5]) : args);
    } catch (e) {
      call = Promise.reject(`threw: ${e}`);
    }
    Promise.resolve(call).then(
      (ok) => Object.assign(entry, { state: 'ok', text: JSON.stringify(ok) ?? 'undefined' }),
      (error) => Object.assign(entry, { state: 'error', text: String(error) }),
    ).finally(() => f.settled++);
  }
  return f.next;
}

// Runs in the page: the outcomes settled since `from`, and the count still pending.
function collect(from) {
  const f = window.__fuzz;
  const out = [];
  let pending = 0;
  for (let i = from; i < f.results.length; i++) {
    const r = f.results[i];
    if (r.state === 'pending') pending++;
    else if (r.state !== 'taken') {
      out.push({ id: r.id, command: r.command, nul: r.nul, state: r.state, text: r.text.length > 4000 ? r.text.slice(0, 2000) + r.text.slice(-2000) : r.text });
      r.state = 'taken';
    }
  }
  return { out, pending };
}


const tally = { calls: 0, answered: 0, programCrashes: 0, pageCrashes: 0, unanswered: 0, cutTexts: 0, refusedBeforeSending: 0 };
const samples = { unanswered: [], cut: [] };
const byCommand = new Map();

function judge(r) {
  tally.answered++;
  byCommand.set(r.command, (byCommand.get(r.command) ?? 0) + 1);
  if (r.state === 'error' && r.text.includes('did not receive the call')) {
    tally.unanswered++;
    samples.unanswered.push(r);
  }
  if (r.state === 'error' && r.text.includes('cannot be sent')) tally.refusedBeforeSending++;
  for (const t of r.nul) {
    const head = t.slice(0, t.indexOf('\u0000'));
    // JSON answers carry the NUL escaped; error texts carry it as it is.
    if (r.text.includes(head) && !r.text.includes(t) && !r.text.includes(JSON.stringify(t).slice(1, -1))) {
      tally.cutTexts++;
      samples.cut.push({ command: r.command, arg: JSON.stringify(t), answer: r.text.slice(0, 300) });
    }
  }
}

const env = await startEnvironment({ notifications: true });
let app = await startApp(env);
let web = await webProcess(app.pid);
let launched = 0;
let lastProgress = Date.now();
const started = Date.now();
try {
  for (;;) {
    if (!(await isRunning(app.pid))) {
      tally.programCrashes++;
      break;
    }
    const now = await webProcess(app.pid);
    if (now !== web) {
      tally.pageCrashes++;
      break;
    }
    let state;
    try {
      if (launched < totalCalls && launched - tally.answered < maxOutstanding) {
        const n = Math.min(batch, totalCalls - launched);
        await app.execute(`(${launch})(arguments[0], arguments[1], arguments[2]);`, n, seed * 1000003 + launched, commands);
        launched += n;
        tally.calls = launched;
      }
      state = await app.execute(`return (${collect})(arguments[0]);`, 0);
    } catch (e) {
      if (/page crash/.test(String(e))) tally.pageCrashes++;
      else throw e;
      break;
    }
    for (const r of state.out) judge(r);
    if (state.out.length) lastProgress = Date.now();
    if (launched >= totalCalls && state.pending === 0) break;
    if (launched >= totalCalls && Date.now() - lastProgress > 90000) {
      tally.unanswered += state.pending;
      break;
    }
    if (launched % 1000 === 0) process.stderr.write(`\r${launched} sent, ${tally.answered} answered`);
    await sleep(state.out.length ? 0 : 200);
  }
} finally {
  await app.stop();
  await env.stop();
}

console.log(JSON.stringify({ seed, seconds: Math.round((Date.now() - started) / 1000), ...tally }, null, 2));
console.log(`commands called: ${[...byCommand.keys()].filter((c) => c in commands).length} of ${Object.keys(commands).length}, and ${[...byCommand.keys()].filter((c) => !(c in commands)).length} unknown names`);
if (samples.unanswered.length) console.log('unanswered, first few:', samples.unanswered.slice(0, 5));
if (samples.cut.length) console.log('cut texts, first few:', samples.cut.slice(0, 5));
const bad = tally.programCrashes + tally.pageCrashes + tally.unanswered + tally.cutTexts;
process.exitCode = bad === 0 && tally.answered === tally.calls ? 0 : 1;
