// The PDF worker: builds the documents off the page's thread. A job's items arrive in parts
// before its request, so that no one message holds the page for long.
import { buildPdfFile, type PdfRequest } from './requests';

export type ToWorker = { id: number; part: unknown[] } | { id: number; request: PdfRequest };
export type FromWorker = { id: number; base64: string; pages: number } | { id: number; error: string };

const scope = self as unknown as { onmessage: ((e: MessageEvent<ToWorker>) => void) | null; postMessage(m: FromWorker): void };
const parts = new Map<number, unknown[][]>();

scope.onmessage = (e) => {
  const m = e.data;
  if ('part' in m) {
    const list = parts.get(m.id) ?? [];
    list.push(m.part);
    parts.set(m.id, list);
    return;
  }
  const items = (parts.get(m.id) ?? []).flat();
  parts.delete(m.id);
  buildPdfFile(m.request, items).then(
    (file) => scope.postMessage({ id: m.id, ...file }),
    (err: unknown) => scope.postMessage({ id: m.id, error: err instanceof Error ? err.message : String(err) }),
  );
};
