// The page's side of the PDF worker: items go over in parts before their request, answers find
// their job, and a worker that cannot load fails what it holds and is started afresh.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ToWorker } from './pdfWorker';

class FakeWorker {
  static made: FakeWorker[] = [];
  sent: ToWorker[] = [];
  terminated = false;
  onmessage: ((e: { data: unknown }) => void) | null = null;
  onerror: ((e: { message: string; preventDefault(): void }) => void) | null = null;
  onmessageerror: (() => void) | null = null;
  constructor(
    readonly url: URL,
    readonly options: WorkerOptions,
  ) {
    FakeWorker.made.push(this);
  }
  postMessage(m: ToWorker) {
    this.sent.push(m);
  }
  terminate() {
    this.terminated = true;
  }
  answer(data: unknown) {
    this.onmessage?.({ data });
  }
}

const load = async () => {
  vi.resetModules();
  FakeWorker.made = [];
  vi.stubGlobal('Worker', FakeWorker);
  return import('./pdfJobs');
};
const settle = () => new Promise((r) => setTimeout(r, 0));
const until = async (check: () => boolean) => {
  for (let i = 0; i < 50 && !check(); i++) await settle();
};

afterEach(() => vi.unstubAllGlobals());

describe('buildPdf', () => {
  it('sends the rows in parts, then the request, as a module worker; the answer resolves its own job', async () => {
    const { buildPdf, PART_ITEMS } = await load();
    const rows = Array.from({ length: PART_ITEMS * 2 + 1 }, (_, i) => ({ id: i }));
    const request = { kind: 'payeesSummary' as const, logo: '' };
    const first = buildPdf(request, rows);
    const second = buildPdf(request, []);
    const [worker] = FakeWorker.made;
    expect(FakeWorker.made).toHaveLength(1);
    expect(worker.options.type).toBe('module');
    await until(() => worker.sent.length === 5);
    const ids = [...new Set(worker.sent.map((m) => m.id))];
    expect(ids).toHaveLength(2);
    const ofFirst = worker.sent.filter((m) => m.id === ids[0]);
    expect(ofFirst.map((m) => ('part' in m ? m.part.length : 'request'))).toEqual([PART_ITEMS, PART_ITEMS, 1, 'request']);
    expect(ofFirst.flatMap((m) => ('part' in m ? m.part : []))).toEqual(rows);
    worker.answer({ id: ids[1], base64: 'U0VDT05E', pages: 1 });
    worker.answer({ id: ids[0], error: 'no fonts' });
    await expect(second).resolves.toEqual({ base64: 'U0VDT05E', pages: 1 });
    await expect(first).rejects.toThrow('no fonts');
  });

  it('fails every waiting job when the worker cannot be loaded, and starts a new one for the next', async () => {
    const { buildPdf, WORKER_FAILED } = await load();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const job = buildPdf({ kind: 'payeesSummary', logo: '' }, [{ name: 'Sunil' }]);
    const [broken] = FakeWorker.made;
    broken.onerror?.({ message: 'Refused to load the script', preventDefault: () => undefined });
    await expect(job).rejects.toThrow(WORKER_FAILED);
    expect(broken.terminated).toBe(true);
    const next = buildPdf({ kind: 'payeesSummary', logo: '' }, []);
    expect(FakeWorker.made).toHaveLength(2);
    const fresh = FakeWorker.made[1];
    await until(() => fresh.sent.length === 1);
    fresh.answer({ id: fresh.sent[0].id, base64: 'JVBERg==', pages: 1 });
    await expect(next).resolves.toEqual({ base64: 'JVBERg==', pages: 1 });
  });
});
