// A fake of the transport the shell injects: answers from a table of handlers, records calls.
// Unhandled commands reject the way the shell answers an unknown name.
import { vi } from 'vitest';

import type { InvokeOptions } from '../shell/ipc';

type Handler = (args: Record<string, unknown>, options?: InvokeOptions) => unknown;

export function installFakeBridge(handlers: Record<string, Handler> = {}) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  const invoke = vi.fn(async (command: string, args: Record<string, unknown>, options?: InvokeOptions) => {
    calls.push({ command, args });
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args, options);
  });
  window.__VESK_IPC__ = { invoke, listen: () => () => {} };
  return Object.assign(invoke, {
    calls,
    callsOf: (command: string) => calls.filter((c) => c.command === command).map((c) => c.args),
  });
}

// An in-memory settings table behind get_app_setting / save_app_setting.
export function settingsHandlers(settings: Record<string, string>): Record<string, Handler> {
  return {
    get_app_setting: ({ key, defaultVal }) => settings[key as string] ?? defaultVal,
    save_app_setting: ({ key, value }) => {
      settings[key as string] = value as string;
      return null;
    },
  };
}
