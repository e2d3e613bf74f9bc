// Builds a document in the PDF worker and answers it as base64. The page's thread only hands
// over the data, a part at a time with a pause between, and takes the finished text back.
import type { FromWorker, ToWorker } from './pdfWorker';
import type { PdfFile, PdfRequest } from './requests';

// Rows per message: a few milliseconds of copying each.
export const PART_ITEMS = 5000;
export const WORKER_FAILED = 'The PDF builder could not be started.';

let worker: Worker | null = null;
let nextId = 1;
const waiting = new Map<number, { resolve: (file: PdfFile) => void; reject: (e: Error) => void }>();

function failAll(w: Worker, message: string) {
  if (worker === w) worker = null;
  w.terminate();
  for (const job of waiting.values()) job.reject(new Error(message));
  waiting.clear();
}

function startWorker(): Worker {
  const w = new Worker(new URL('./pdfWorker.ts', import.meta.url), { type: 'module', name: 'vesk-pdf' });
  w.onmessage = (e: MessageEvent<FromWorker>) => {
    const m = e.data;
    const job = waiting.get(m.id);
    if (!job) return;
    waiting.delete(m.id);
    if ('error' in m) job.reject(new Error(m.error));
    else job.resolve({ base64: m.base64, pages: m.pages });
  };
  // A worker that cannot be loaded (or dies) fails what it holds; the next job starts a new one.
  w.onerror = (e) => {
    e.preventDefault();
    console.error('PDF worker error:', e.message || e);
    failAll(w, WORKER_FAILED);
  };
  w.onmessageerror = () => failAll(w, WORKER_FAILED);
  return w;
}

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export async function buildPdf(request: PdfRequest, items: readonly unknown[] = []): Promise<PdfFile> {
  // Without workers (the page tests' DOM) the same build runs here.
  if (typeof Worker === 'undefined') return (await import('./requests')).buildPdfFile(request, items);
  const w = (worker ??= startWorker());
  const id = nextId++;
  const answer = new Promise<PdfFile>((resolve, reject) => waiting.set(id, { resolve, reject }));
  // The job can fail while its parts are still going over; the caller hears of it at the end.
  answer.catch(() => undefined);
  const send = (m: ToWorker) => w.postMessage(m);
  try {
    for (let at = 0; at < items.length && waiting.has(id); at += PART_ITEMS) {
      send({ id, part: items.slice(at, at + PART_ITEMS) });
      await pause();
    }
    if (waiting.has(id)) send({ id, request });
  } catch (e) {
    waiting.delete(id);
    throw e;
  }
  return answer;
}
