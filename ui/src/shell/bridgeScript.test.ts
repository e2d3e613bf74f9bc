// The script the shell injects into our page (src/shell/bridge_script.js), run here against a
// fake message handler: what it sends, what it refuses, and how replies come back.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { VeskIpc } from './ipc';

const source = readFileSync(path.resolve(__dirname, '../../../src/shell/bridge_script.js'), 'utf8');
const KEY = 'k'.repeat(64);

interface Posted {
  key: string;
  id: number;
  command: string;
  args?: unknown;
  argsText?: string;
}

interface FakeResponse {
  ok: boolean;
  status: number;
  text: () => Promise<string>;
  headers?: { get: (name: string) => string | null };
  body?: ReadableStream<Uint8Array>;
}

interface FakeWindow {
  webkit: { messageHandlers: { vesk: { postMessage: (m: Posted) => Promise<unknown> } } };
  fetch?: (url: string, init?: unknown) => Promise<FakeResponse>;
  __VESK_IPC__?: VeskIpc;
  __VESK_ACK__?: (id: number) => void;
  __VESK_EMIT__?: (event: string, payload: unknown) => void;
}

// A fresh window with the script injected; `answer` decides what each posted message gets, `fetch`
// what the page reads from the program's own scheme.
function inject(answer: (m: Posted) => Promise<unknown>, fetch?: FakeWindow['fetch']) {
  const posted: Posted[] = [];
  class Handler {
    postMessage(m: Posted) {
      posted.push(m);
      return answer(m);
    }
  }
  const win: FakeWindow = { webkit: { messageHandlers: { vesk: new Handler() } }, fetch };
  new Function('window', `return (${source})`)(win)(KEY);
  return { win, ipc: win.__VESK_IPC__!, posted, Handler };
}

const never = () => new Promise<unknown>(() => {});

describe('the injected bridge', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('sends a plain copy of the arguments with the key and a call number', async () => {
    const { ipc, posted } = inject(async () => '"2.1.0"');
    await expect(ipc.invoke('get_app_version', {})).resolves.toBe('2.1.0');
    await ipc.invoke('save_cheque', { payee: 'A', amount: 5, oldPin: undefined, list: [1, undefined, { x: null }] });
    await ipc.invoke('get_cheques_range', undefined as never);
    expect(posted.map((m) => [m.key, m.id, m.command])).toEqual([
      [KEY, 1, 'get_app_version'],
      [KEY, 2, 'save_cheque'],
      [KEY, 3, 'get_cheques_range'],
    ]);
    expect(posted[1].args).toEqual({ payee: 'A', amount: 5, list: [1, null, { x: null }] });
    expect(Object.keys(posted[1].args as object)).not.toContain('oldPin');
    expect(posted[2].args).toEqual({});
  });

  it('refuses at once what cannot travel as JSON, and sends nothing', async () => {
    let deep: unknown = [];
    for (let i = 0; i < 100000; i++) deep = [deep];
    const cyclic: Record<string, unknown> = { a: 1 };
    cyclic.self = cyclic;
    const cases: [string, unknown, string][] = [
      ['a function', { data: { f: () => 1 } }, 'a function at .data.f'],
      ['a symbol', { name: Symbol('x') }, 'a symbol at .name'],
      ['a big integer', { id: 10n }, 'a bigint at .id'],
      ['NaN', { amount: Number.NaN }, 'a number that JSON cannot hold (NaN) at .amount'],
      ['infinity', { list: [1, Infinity] }, 'a number that JSON cannot hold (Infinity) at .list[1]'],
      ['a cycle', { records: [cyclic] }, 'a value that contains itself at .records[0].self'],
      ['a date', { when: new Date(0) }, 'an object that is not plain data at .when'],
      ['a map', { m: new Map() }, 'an object that is not plain data at .m'],
      ['deep nesting', { records: deep }, 'values nested deeper than 64 levels at .records'],
      ['an array as arguments', [1, 2], 'the arguments are not an object'],
    ];
    const { ipc, posted } = inject(async () => 'null');
    for (const [what, args, reason] of cases) {
      const r = ipc.invoke('restore_cheques', args as Record<string, unknown>);
      await expect(r, what).rejects.toMatch(new RegExp(`^The arguments of restore_cheques cannot be sent: `));
      await expect(r, what).rejects.toContain(reason);
    }
    expect(posted).toEqual([]);
    // Sixty-four levels still go.
    let ok: unknown = 1;
    for (let i = 0; i < 63; i++) ok = [ok];
    await expect(ipc.invoke('restore_cheques', { records: ok })).resolves.toBeNull();
  });

  it('sends large arguments as one JSON text, small ones as a copy', async () => {
    const records = Array.from({ length: 5000 }, (_, i) => ({
      id: i,
      date: '2024-06-15',
      payee: 'Payee \ud800 ' + i,
      amount: 1000.5,
      createdAt: undefined,
    }));
    const { ipc, posted } = inject(async () => 'null');
    await ipc.invoke('restore_cheques', { records, pin: '123456' });
    await ipc.invoke('restore_cheques', { records: records.slice(0, 3) });
    expect(Object.keys(posted[0]).sort()).toEqual(['argsText', 'command', 'id', 'key']);
    expect(posted[0].argsText!.length).toBeGreaterThan(262144);
    // The text is the arguments' JSON: undefined members left out, lone surrogates escaped.
    expect(JSON.parse(posted[0].argsText!)).toEqual(JSON.parse(JSON.stringify({ records, pin: '123456' })));
    expect(posted[0].argsText).toContain('Payee \\ud800 0');
    expect(posted[1].argsText).toBeUndefined();
    expect(posted[1].args).toEqual({ records: JSON.parse(JSON.stringify(records.slice(0, 3))) });
  });

  it('answers a call the shell never took with an error after the deadline', async () => {
    const { ipc } = inject(never);
    let outcome: unknown;
    ipc.invoke('get_vouchers', {}).then(
      () => (outcome = 'resolved'),
      (e) => (outcome = e),
    );
    await vi.advanceTimersByTimeAsync(59000);
    expect(outcome).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1000);
    expect(outcome).toBe('The program did not receive the call get_vouchers within 60 seconds');
  });

  it('waits as long as it takes for a call the shell took', async () => {
    let answer!: (v: unknown) => void;
    const { win, ipc, posted } = inject(() => new Promise((r) => (answer = r)));
    const call = ipc.invoke('plugin:dialog|save', {});
    win.__VESK_ACK__!(posted[0].id);
    await vi.advanceTimersByTimeAsync(10 * 60 * 1000);
    answer('"/home/clerk/backup.json"');
    await expect(call).resolves.toBe('/home/clerk/backup.json');
  });

  it('gives error texts back whole, NUL and all', async () => {
    const replies: Record<string, unknown> = {
      a: new Error(JSON.stringify('Command get_vouchers\u0000x not found')),
      b: JSON.stringify('Invalid date: 12\u00003'),
      c: new Error('WebKit said no'),
      d: new Error('"not closed'),
    };
    const { ipc } = inject((m) => Promise.reject(replies[m.command]));
    await expect(ipc.invoke('a', {})).rejects.toBe('Command get_vouchers\u0000x not found');
    await expect(ipc.invoke('b', {})).rejects.toBe('Invalid date: 12\u00003');
    await expect(ipc.invoke('c', {})).rejects.toBe('WebKit said no');
    await expect(ipc.invoke('d', {})).rejects.toBe('"not closed');
  });

  it('reads a long answer once from the address the reply gives, as if it had come in the reply', async () => {
    const text = JSON.stringify([
      { id: 2, payee: 'A "B" \u0d9a', amount: 1e21, isCancelled: false, createdAt: '' },
      { id: 1, payee: '},{', amount: 0.1, isCancelled: true, createdAt: '2025-01-02T08:00:00+05:30' },
    ]);
    const fetched: unknown[][] = [];
    const fetch = async (...a: unknown[]) => {
      fetched.push(a);
      return { ok: true, status: 200, text: async () => text };
    };
    const { win, ipc } = inject(async (m) => (m.command === 'get_cheques' ? { fetch: 'vesk://localhost/.answers/ab12' } : text), fetch);
    win.fetch = async () => {
      throw new Error('a later fetch is never used');
    };
    const viaFetch = await ipc.invoke('get_cheques', {});
    expect(viaFetch).toEqual(await ipc.invoke('get_cheques_range', {}));
    expect(viaFetch).toEqual(JSON.parse(text));
    expect(fetched).toEqual([['vesk://localhost/.answers/ab12', { cache: 'no-store' }]]);
  });

  it("makes every failure to read a long answer the call's error", async () => {
    const prefix = 'The answer of get_cheques_range could not be read: ';
    const respond = (ok: boolean, status: number, text: string) => async () => ({ ok, status, text: async () => text });
    const cases: [string, FakeWindow['fetch'], string | RegExp][] = [
      ['an address the program does not know', respond(false, 404, 'Not found'), prefix + 'the program answered 404'],
      ['a failed load', () => Promise.reject(new TypeError('Load failed')), prefix + 'Load failed'],
      ['a body cut short', respond(true, 200, '[{"id":1},{"id'), new RegExp('^' + prefix + '.+')],
      ['a body that cannot be read', async () => ({ ok: true, status: 200, text: () => Promise.reject(new Error('aborted')) }), prefix + 'aborted'],
      ['no fetch at all', undefined, prefix + 'fetch is not available'],
    ];
    for (const [what, fetch, error] of cases) {
      const { ipc } = inject(async () => ({ fetch: 'vesk://localhost/.answers/1' }), fetch);
      const call = ipc.invoke('get_cheques_range', { from: null, to: null });
      if (typeof error === 'string') await expect(call, what).rejects.toBe(error);
      else await expect(call, what).rejects.toMatch(error);
    }
  });

  it('hands a long list\'s first rows to the caller while the rest is read, cut only between rows', async () => {
    // Texts full of the row separator and quotes: a cut inside one would show.
    const rows = Array.from({ length: 3000 }, (_, i) => ({ id: 3000 - i, payee: i % 3 ? `P "${i}" },{"id":1},{` : 'සමාගම', amount: i / 4 }));
    const text = JSON.stringify(rows);
    const bytes = new TextEncoder().encode(text);
    const stream = (chunk: number, failAfter = Infinity) => {
      let at = 0;
      return new ReadableStream<Uint8Array>({
        pull(c) {
          if (at >= failAfter) c.error(new Error('the page went away'));
          else if (at >= bytes.length) c.close();
          else c.enqueue(bytes.slice(at, (at += chunk)));
        },
      });
    };
    const respond = (chunk: number, length: string | null, failAfter?: number) => async () => ({
      ok: true,
      status: 200,
      headers: { get: () => length },
      text: async () => text,
      body: stream(chunk, failAfter),
    });
    for (const [chunk, length] of [[8192, String(bytes.length)], [1000, null], [70000, String(bytes.length)]] as const) {
      const { ipc } = inject(async () => ({ fetch: 'vesk://localhost/.answers/1', items: rows.length }), respond(chunk, length));
      const parts: [unknown[], number][] = [];
      const all = await ipc.invoke('get_cheques_range', {}, { first: (r, n) => parts.push([r, n]) });
      expect(all, `chunks of ${chunk}`).toEqual(rows);
      expect(parts, `chunks of ${chunk}`).toHaveLength(1);
      const [first, items] = parts[0];
      expect(items).toBe(3000);
      expect(first.length).toBeGreaterThan(100);
      expect(first).toEqual(rows.slice(0, first.length));
    }

    // Without a length, or without a caller asking, the list comes whole only.
    const unasked: unknown[] = [];
    const noLength = inject(async () => ({ fetch: 'vesk://localhost/.answers/2' }), respond(8192, null));
    await expect(noLength.ipc.invoke('get_cheques_range', {}, { first: (r) => unasked.push(r) })).resolves.toEqual(rows);
    const plain = inject(async () => ({ fetch: 'vesk://localhost/.answers/3', items: 3000 }), respond(8192, null));
    await expect(plain.ipc.invoke('get_cheques_range', {})).resolves.toEqual(rows);
    expect(unasked).toEqual([]);

    // A read that fails after the first rows is still the call's error.
    const failing = inject(async () => ({ fetch: 'vesk://localhost/.answers/4', items: 3000 }), respond(8192, null, 8192 * 20));
    const early: unknown[] = [];
    await expect(failing.ipc.invoke('get_cheques_range', {}, { first: (r) => early.push(r) })).rejects.toBe(
      'The answer of get_cheques_range could not be read: the page went away',
    );
    expect(early).toHaveLength(1);
  });

  it('keeps the post function it found, so a replaced postMessage never sees the key', async () => {
    const { win, ipc, posted, Handler } = inject(async () => '"2.1.0"');
    const seen: unknown[] = [];
    const spy = (m: unknown) => {
      seen.push(m);
      return Promise.resolve('"stolen"');
    };
    win.webkit.messageHandlers.vesk.postMessage = spy;
    Handler.prototype.postMessage = spy;
    await expect(ipc.invoke('get_app_version', {})).resolves.toBe('2.1.0');
    expect(seen).toEqual([]);
    expect(posted).toHaveLength(1);
  });

  it('hands events to their listeners until they stop listening', () => {
    const { win, ipc } = inject(never);
    const got: unknown[] = [];
    const stop = ipc.listen('tray-check-update', (p) => got.push(p));
    win.__VESK_EMIT__!('tray-check-update', 'check');
    stop();
    win.__VESK_EMIT__!('tray-check-update', 'again');
    expect(got).toEqual(['check']);
  });
});
