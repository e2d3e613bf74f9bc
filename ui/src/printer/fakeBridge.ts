// A stand-in for the shell's bridge in page tests: install only the handlers a test needs.
// Unhandled commands reject the way the shell answers an unknown name.
type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge {
  calls: { command: string; args: Record<string, unknown> }[];
  callsOf(command: string): Record<string, unknown>[];
}

export function installFakeBridge(handlers: Record<string, Handler>): FakeBridge {
  const calls: FakeBridge['calls'] = [];
  window.__VESK_IPC__ = {
    invoke: (command, args) => {
      calls.push({ command, args });
      const handler = handlers[command];
      if (!handler) return Promise.reject(`Command ${command} not found`);
      try {
        return Promise.resolve(handler(args));
      } catch (e) {
        return Promise.reject(e);
      }
    },
    listen: () => () => undefined,
  };
  return { calls, callsOf: (command) => calls.filter((c) => c.command === command).map((c) => c.args) };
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
