// A fake of the transport the shell injects: answers from a table of handlers, records calls.
import { vi } from 'vitest';

import type { InvokeOptions } from '../shell/ipc';

type Handler = (args: Record<string, unknown>, options?: InvokeOptions) => unknown;

export function installFakeBridge(handlers: Record<string, Handler> = {}) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown>, options?: InvokeOptions) => {
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args, options);
  });
  window.__VESK_IPC__ = { invoke, listen: () => () => {} };
  return invoke;
}
