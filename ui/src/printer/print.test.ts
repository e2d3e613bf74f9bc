import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import { PrintNotDone, printWithProfile, printWithStyle } from './print';
import type { PrinterProfile } from './types';

const profile = (over: Partial<PrinterProfile> = {}): PrinterProfile => ({
  id: 'p1', name: '', printerName: 'Cheques', feedMode: 'side', paper: 'cheque', alwaysDialog: false, migrated: false,
  calibration: { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }, ...over,
});

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  window.print = vi.fn();
  // Prints wait for each other's style holds: fake time, drained after each test.
  vi.useFakeTimers();
});
afterEach(async () => {
  await vi.runAllTimersAsync();
  vi.useRealTimers();
});

const dialogHandlers = { 'plugin:printing|print_dialog': () => null };

describe('printWithProfile', () => {
  it('prints silently at the page size of the profile', async () => {
    const bridge = installFakeBridge({ print_silent: () => 'SUCCEEDED', ...dialogHandlers });
    expect(await printWithProfile(profile())).toBe('silent');
    expect(bridge.callsOf('print_silent')).toEqual([{ printerName: 'Cheques', pageWidthMm: 90, pageHeightMm: 178, landscape: false }]);
    expect(bridge.callsOf('plugin:printing|print_dialog')).toEqual([]);
  });

  it.each([
    ['always-dialog profiles', profile({ alwaysDialog: true }), {}],
    ['a forced dialog', profile(), { forceDialog: true }],
    ['no profile', null, {}],
  ])('never prints silently for %s', async (_label, p, options) => {
    const bridge = installFakeBridge({ print_silent: () => 'SUCCEEDED', list_printers: () => [], ...dialogHandlers });
    expect(await printWithProfile(p, options)).toBe('dialog');
    expect(bridge.callsOf('print_silent')).toEqual([]);
    expect(bridge.callsOf('plugin:printing|print_dialog')).toHaveLength(1);
  });

  it('uses the default printer and gives the dialog when there is none', async () => {
    let printers = [{ name: 'Main', isDefault: true }];
    const bridge = installFakeBridge({ print_silent: () => 'SUCCEEDED', list_printers: () => printers, ...dialogHandlers });
    expect(await printWithProfile(profile({ printerName: '', paper: 'a4' }))).toBe('silent');
    expect(bridge.callsOf('print_silent')[0]).toMatchObject({ printerName: 'Main', pageWidthMm: 210, pageHeightMm: 297 });
    printers = [];
    const second = printWithProfile(profile({ printerName: '' }));
    await vi.advanceTimersByTimeAsync(1000);
    expect(await second).toBe('dialog');
    expect(bridge.callsOf('print_silent')).toHaveLength(1);
  });

  it('logs a failed silent print and opens the dialog at the page size', async () => {
    const bridge = installFakeBridge({
      print_silent: () => { throw 'ERR_PRINTER_UNAVAILABLE'; },
      log_system_error: () => { throw 'log failed too'; },
      ...dialogHandlers,
    });
    expect(await printWithProfile(profile({ paper: 'cheque-legacy' }))).toBe('dialog');
    const message = 'Silent print to "Cheques" failed (ERR_PRINTER_UNAVAILABLE); showing the print dialog instead.';
    expect(bridge.callsOf('log_system_error')).toEqual([{ message }]);
    expect(console.error).toHaveBeenCalledWith(message);
    expect(bridge.callsOf('plugin:printing|print_dialog')).toEqual([{ pageWidthMm: 178, pageHeightMm: 90 }]);
    expect(window.print).not.toHaveBeenCalled();
  });

  it('rejects with both reasons when the silent print fails and the dialog is cancelled or fails', async () => {
    for (const dialogError of ['ERR_PRINT_CANCELLED', 'ERR_PRINT_FAILED: no paper']) {
      installFakeBridge({
        print_silent: () => { throw 'ERR_PRINTER_UNAVAILABLE'; },
        log_system_error: () => null,
        'plugin:printing|print_dialog': () => { throw dialogError; },
      });
      const pending = printWithProfile(profile()).then(() => null, (e: unknown) => e);
      await vi.advanceTimersByTimeAsync(1500);
      const outcome = await pending;
      expect(outcome).toBeInstanceOf(PrintNotDone);
      expect(outcome).toMatchObject({ silentError: 'ERR_PRINTER_UNAVAILABLE', dialogError });
      expect(window.print).not.toHaveBeenCalled();
    }
  });

  it("falls back to the page's own print when the shell has no dialog command", async () => {
    installFakeBridge({});
    expect(await printWithProfile(profile({ alwaysDialog: true }))).toBe('dialog');
    expect(window.print).toHaveBeenCalledTimes(1);
  });
});

describe('printWithStyle', () => {
  it('runs prints one at a time, each with only its own style in force', async () => {
    const seen: string[][] = [];
    const finish: (() => void)[] = [];
    installFakeBridge({
      print_silent: () => {
        seen.push([...document.head.querySelectorAll('style')].map((s) => s.id));
        return new Promise((resolve) => finish.push(() => resolve('SUCCEEDED')));
      },
    });
    const cheque = printWithStyle({ id: 'dynamic-print-style', css: '.a{}' }, profile());
    const test = printWithStyle({ id: 'printer-test-print-style', css: '.b{}' }, profile());
    await vi.advanceTimersByTimeAsync(0);
    expect(seen).toEqual([['dynamic-print-style']]);

    finish[0]();
    expect(await cheque).toBe('silent');
    // The style stays for 500 ms after the print ended; the next print waits for it.
    await vi.advanceTimersByTimeAsync(499);
    expect(document.getElementById('dynamic-print-style')).not.toBeNull();
    expect(seen).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(document.getElementById('dynamic-print-style')).toBeNull();
    expect(seen).toEqual([['dynamic-print-style'], ['printer-test-print-style']]);

    finish[1]();
    expect(await test).toBe('silent');
    await vi.advanceTimersByTimeAsync(500);
    expect(document.head.querySelectorAll('style')).toHaveLength(0);
  });

  it('keeps the next print waiting while the caller of printWithProfile may still hold its style', async () => {
    const seen: string[][] = [];
    installFakeBridge({
      print_silent: () => {
        seen.push([...document.head.querySelectorAll('style')].map((s) => s.id));
        return 'SUCCEEDED';
      },
    });
    const own = document.createElement('style');
    own.id = 'dynamic-print-style';
    document.head.appendChild(own);
    const cheque = printWithProfile(profile());
    const test = printWithStyle({ id: 'printer-test-print-style', css: '' }, profile());
    await vi.advanceTimersByTimeAsync(0);
    expect(await cheque).toBe('silent');
    // The caller removes its style 500 ms after the print, as the main window does.
    await vi.advanceTimersByTimeAsync(500);
    own.remove();
    expect(seen).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(500);
    expect(await test).toBe('silent');
    expect(seen).toEqual([['dynamic-print-style'], ['printer-test-print-style']]);
    await vi.advanceTimersByTimeAsync(500);
  });

  it('removes the style after a failure too, and later prints still run', async () => {
    let calls = 0;
    installFakeBridge({
      print_silent: () => {
        calls += 1;
        if (calls === 1) throw 'ERR_PRINT_TIMEOUT';
        return 'SUCCEEDED';
      },
      log_system_error: () => null,
      ...dialogHandlers,
    });
    const first = printWithStyle({ id: 's1', css: '', holdMs: 1000 }, profile());
    await vi.advanceTimersByTimeAsync(0);
    expect(await first).toBe('dialog');
    await vi.advanceTimersByTimeAsync(999);
    expect(document.getElementById('s1')).not.toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(document.getElementById('s1')).toBeNull();
    const second = printWithStyle({ id: 's2', css: '' }, profile());
    await vi.advanceTimersByTimeAsync(0);
    expect(await second).toBe('silent');
  });
});
