// One PDF at a time per window: `busy` names the running job from the click until its save or
// print is done, and a click meanwhile starts nothing.
import { useCallback, useRef, useState } from 'react';

export function usePdfJob(): { busy: string | null; run: (name: string, job: () => Promise<unknown>) => void } {
  const [busy, setBusy] = useState<string | null>(null);
  const running = useRef(false);
  const run = useCallback((name: string, job: () => Promise<unknown>) => {
    if (running.current) return;
    running.current = true;
    setBusy(name);
    void job()
      .catch((e: unknown) => console.error('PDF error:', e))
      .finally(() => {
        running.current = false;
        setBusy(null);
      });
  }, []);
  return { busy, run };
}
