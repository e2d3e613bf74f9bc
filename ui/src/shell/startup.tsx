// The page's start sequence: wait briefly for the stored remote profiles, then replace the
// splash with the main window inside its error boundary.
import { StrictMode, useEffect, useState } from 'react';
import type { ComponentType } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import ErrorBoundary from './ErrorBoundary';
import { perfMark } from './perf';

export const REMOTE_PROFILES_WAIT_MS = 1500;

export interface StartOptions {
  // The start-up load of the stored remote bank and printer profiles. Its failure is ignored
  // and the first render waits for it at most REMOTE_PROFILES_WAIT_MS.
  loadRemoteProfiles?: () => Promise<unknown>;
  // Offer the forced-error hook (only when the page runs under the test driver).
  automation?: boolean;
  waitMs?: number;
  // Back-end work the first render does not need at once, started so it runs beside the render.
  beforeRender?: () => void;
}

// Resolves when the load settles or the wait runs out, whichever comes first; never rejects.
export function waitAtMost(work: () => Promise<unknown>, ms: number): Promise<void> {
  return new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, ms);
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    try {
      work().then(done, done);
    } catch {
      done();
    }
  });
}

declare global {
  interface Window {
    // Present only under the test driver: makes a component fail while rendering.
    __VESK_AUTOMATION__?: { forceRenderError(message: string): void };
  }
}

function AutomationProbe() {
  const [failure, setFailure] = useState<string | null>(null);
  useEffect(() => {
    window.__VESK_AUTOMATION__ = { forceRenderError: (message) => setFailure(message || 'Forced failure') };
    return () => {
      delete window.__VESK_AUTOMATION__;
    };
  }, []);
  if (failure) throw new Error(failure);
  return null;
}

const keepWindow = () => {};

export async function startPage(
  container: HTMLElement,
  App: ComponentType,
  { loadRemoteProfiles, automation = false, waitMs = REMOTE_PROFILES_WAIT_MS, beforeRender }: StartOptions = {},
): Promise<Root> {
  if (loadRemoteProfiles) await waitAtMost(loadRemoteProfiles, waitMs);
  beforeRender?.();
  void perfMark('react-render');
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <ErrorBoundary name="App">
        <App />
        {automation && (
          <ErrorBoundary name="AutomationProbe" onClose={keepWindow}>
            <AutomationProbe />
          </ErrorBoundary>
        )}
      </ErrorBoundary>
    </StrictMode>,
  );
  return root;
}
