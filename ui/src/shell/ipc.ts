// The page's only contact with the transport the shell injects. Everything else goes through
// `invokeRaw` / `listenRaw` (or the typed wrappers built on them).

// For a long list: `first` gets its first rows and its full length while the rest is still read
// (only where the shell sends the list that way), before the call resolves with all of it.
export interface InvokeOptions {
  first?: (rows: unknown[], items: number) => void;
}

export interface VeskIpc {
  invoke(command: string, args: Record<string, unknown>, options?: InvokeOptions): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __VESK_IPC__?: VeskIpc;
  }
}

function transport(): VeskIpc {
  const ipc = window.__VESK_IPC__;
  if (!ipc) throw new Error('The program bridge is not available');
  return ipc;
}

// Resolves with the command's JSON result; rejects with its error text (a string).
export function invokeRaw<T = unknown>(
  command: string,
  args: Record<string, unknown> = {},
  options?: InvokeOptions,
): Promise<T> {
  try {
    return (options ? transport().invoke(command, args, options) : transport().invoke(command, args)) as Promise<T>;
  } catch (e) {
    return Promise.reject(e instanceof Error ? e.message : String(e));
  }
}

export function listenRaw(event: string, handler: (payload: unknown) => void): () => void {
  return transport().listen(event, handler);
}
