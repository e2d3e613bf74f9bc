// A fake of the transport the shell injects: answers from a table of handlers, records calls.
import { vi } from 'vitest';

type Handler = (args: Record<string, unknown>) => unknown;

export function installFakeBridge(handlers: Record<string, Handler> = {}) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown>) => {
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  });
  window.__VESK_IPC__ = { invoke, listen: () => () => {} };
  return invoke;
}
