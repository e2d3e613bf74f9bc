// Timing marks for the automation runs. The back end answers false and records nothing;
// callers never wait for these, and a failed call is simply false.
import { invoke } from './invoke';

export function perfMark(name: string): Promise<boolean> {
  // Also in the page's own timeline, where the start-up benchmark reads it.
  performance.mark?.(name);
  return invoke('perf_mark', { name }).then(
    (answer) => answer === true,
    () => false,
  );
}

// Two animation frames and a 0 ms timer: by then the frame holding the change has been painted.
export function afterPaint(): Promise<void> {
  return new Promise<void>((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)));
  });
}

export function perfMarkAfterPaint(name: string): Promise<boolean> {
  return afterPaint().then(() => perfMark(name));
}
