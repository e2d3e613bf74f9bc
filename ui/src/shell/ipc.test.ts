import { afterEach, describe, expect, it, vi } from 'vitest';
import { invokeRaw, listenRaw } from './ipc';

afterEach(() => {
  delete window.__VESK_IPC__;
});

describe('ipc', () => {
  it('passes calls and events through the injected transport', async () => {
    const invoke = vi.fn().mockResolvedValue('2.1.0');
    const unlisten = vi.fn();
    const listen = vi.fn().mockReturnValue(unlisten);
    window.__VESK_IPC__ = { invoke, listen };
    await expect(invokeRaw('get_app_version')).resolves.toBe('2.1.0');
    expect(invoke).toHaveBeenCalledWith('get_app_version', {});
    const handler = () => {};
    expect(listenRaw('tray-check-update', handler)).toBe(unlisten);
    expect(listen).toHaveBeenCalledWith('tray-check-update', handler);
  });

  it('rejects with a text when no bridge is injected', async () => {
    await expect(invokeRaw('get_app_version')).rejects.toBe('The program bridge is not available');
  });
});
