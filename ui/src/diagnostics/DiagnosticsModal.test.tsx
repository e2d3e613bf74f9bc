import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import DiagnosticsModal from './DiagnosticsModal';
import { diagnosticsFileName, sizeText, type Diagnostics } from './diagnostics';

const report = (over: Partial<Diagnostics> = {}): Diagnostics => ({
  text: 'Vesk Diagnostics Report\r\n',
  appVersion: '2.1.0',
  windows: 'Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)',
  webview2: 'WebKitGTK 2.50.6',
  printers: [
    { name: 'Cheque-Printer', isDefault: true },
    { name: 'Laser', isDefault: false },
  ],
  printersError: null,
  profiles: [
    { name: 'Desk', printerName: 'Cheque-Printer', feedMode: 'centre', paper: 'cheque', alwaysDialog: false, calibrated: true, isDefault: true, installed: true },
    { name: '', printerName: '', feedMode: 'side', paper: 'a4', alwaysDialog: false, calibrated: false, isDefault: false, installed: false },
  ],
  dbBytes: 1048575,
  cheques: 12345,
  cancelled: 3,
  vouchers: 2,
  payees: 1000,
  layouts: 4,
  errorTotal: 250,
  errors: [{ time: '2025-01-02 11:00:00', msg: 'newest' }],
  ...over,
});

afterEach(() => vi.useRealTimers());

describe('diagnostics texts', () => {
  it.each([
    [0, '1 KB'],
    [1025, '2 KB'],
    [1048575, '1024 KB'],
    [1048576, '1.0 MB'],
    [5767168, '5.5 MB'],
  ])('size %d bytes is %s', (bytes, text) => expect(sizeText(bytes)).toBe(text));

  it('names the saved file after the local date', () => {
    expect(diagnosticsFileName(new Date(2026, 0, 5, 23, 59))).toBe('Vesk-Diagnostics-2026-01-05.txt');
  });
});

describe('DiagnosticsModal', () => {
  it('shows the summary of the answer', async () => {
    installFakeBridge({ diagnostics_report: () => report() });
    render(<DiagnosticsModal onClose={() => {}} />);
    expect(screen.getByText('Collecting information…')).toBeInTheDocument();
    await screen.findByText('WebKitGTK 2.50.6');
    expect(screen.getByText('Desk')).toBeInTheDocument();
    expect(screen.getByText('Cheque-Printer · Centre feed · 178×90')).toBeInTheDocument();
    expect(screen.getByText('Not installed')).toBeInTheDocument();
    expect(screen.getByText('Windows printers: Cheque-Printer (Default), Laser')).toBeInTheDocument();
    expect(screen.getByText('1024 KB · 12,345 cheques · 2 vouchers · 1,000 saved payees · 4 saved bank layouts')).toBeInTheDocument();
    const toggle = screen.getByRole('button', { name: /Show details/ });
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    fireEvent.click(toggle);
    expect(screen.getByText('newest')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Hide details/ })).toHaveAttribute('aria-expanded', 'true');
    // The footer's Close button has the focus from the start.
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: 'Close' })[1]);
  });

  it('shows a load failure and the printer-list failure', async () => {
    installFakeBridge({ diagnostics_report: () => Promise.reject('Database unavailable') });
    const { unmount } = render(<DiagnosticsModal onClose={() => {}} />);
    await screen.findByText('Could not collect the information: Database unavailable');
    expect(screen.getByRole('button', { name: 'Copy report' })).toBeDisabled();
    unmount();
    installFakeBridge({ diagnostics_report: () => report({ printers: [], printersError: 'no scheduler', profiles: [], errorTotal: 0, errors: [] }) });
    render(<DiagnosticsModal onClose={() => {}} />);
    await screen.findByText('Windows printers: Could not read the printer list.');
    expect(screen.getByText('Printer setup not done yet.')).toBeInTheDocument();
    expect(screen.getByText('No errors recorded.')).toBeInTheDocument();
  });

  it('asks again when the language changes and drops the superseded answer', async () => {
    const pending: ((r: Diagnostics) => void)[] = [];
    const bridge = installFakeBridge({ diagnostics_report: () => new Promise<Diagnostics>((r) => pending.push(r)) });
    const { rerender } = render(<DiagnosticsModal onClose={() => {}} lang="en" />);
    rerender(<DiagnosticsModal onClose={() => {}} lang="ta" />);
    expect(bridge.mock.calls.map((c) => c[1])).toEqual([{ uiLang: 'en' }, { uiLang: 'ta' }]);
    await act(async () => pending[1](report({ webview2: 'answer for ta' })));
    await act(async () => pending[0](report({ webview2: 'answer for en' })));
    expect(screen.getByText('answer for ta')).toBeInTheDocument();
    expect(screen.queryByText('answer for en')).not.toBeInTheDocument();
  });

  it('closes on Escape before other handlers see it', async () => {
    installFakeBridge({ diagnostics_report: () => report() });
    const onClose = vi.fn();
    const other = vi.fn();
    window.addEventListener('keydown', other);
    render(<DiagnosticsModal onClose={onClose} />);
    fireEvent.keyDown(window, { key: 'Escape' });
    window.removeEventListener('keydown', other);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
  });

  it('copies the report and saves it in the backup folder', async () => {
    const calls: [string, Record<string, unknown>][] = [];
    installFakeBridge({
      diagnostics_report: () => report(),
      ensure_backup_dir: () => '/home/u/Documents/Vesk/Backups',
      'plugin:clipboard|write_text': (a) => void calls.push(['clip', a]),
      'plugin:path|join': (a) => (a.parts as string[]).join('/'),
      'plugin:dialog|save': (a) => (calls.push(['save', a]), '/tmp/out.txt'),
      'plugin:fs|write_text_file': (a) => void calls.push(['write', a]),
    });
    render(<DiagnosticsModal onClose={() => {}} />);
    await screen.findByText('WebKitGTK 2.50.6');
    fireEvent.click(screen.getByRole('button', { name: 'Copy report' }));
    await screen.findByText('Report copied. Paste it into WhatsApp or an email to Orvantix.');
    fireEvent.click(screen.getByRole('button', { name: 'Save report…' }));
    await screen.findByText('Report saved. Send this file to Orvantix by WhatsApp or email.');
    expect(screen.getByTitle('/tmp/out.txt')).toBeInTheDocument();
    expect(calls[0]).toEqual(['clip', { text: 'Vesk Diagnostics Report\r\n' }]);
    const save = calls[1][1] as { defaultPath: string; filters: unknown };
    expect(save.defaultPath).toMatch(/^\/home\/u\/Documents\/Vesk\/Backups\/Vesk-Diagnostics-\d{4}-\d\d-\d\d\.txt$/);
    expect(save.filters).toEqual([{ name: 'Text', extensions: ['txt'] }]);
    expect(calls[2]).toEqual(['write', { path: '/tmp/out.txt', contents: 'Vesk Diagnostics Report\r\n' }]);
  });

  it('saves under the bare name when the backup folder cannot be made, and reports a failed write', async () => {
    let defaultPath = '';
    installFakeBridge({
      diagnostics_report: () => report(),
      ensure_backup_dir: () => Promise.reject('no Documents folder'),
      'plugin:dialog|save': (a) => ((defaultPath = a.defaultPath as string), '/ro/out.txt'),
      'plugin:fs|write_text_file': () => Promise.reject(new Error('permission denied')),
    });
    render(<DiagnosticsModal onClose={() => {}} />);
    await screen.findByText('WebKitGTK 2.50.6');
    fireEvent.click(screen.getByRole('button', { name: 'Save report…' }));
    await waitFor(() => expect(screen.getByRole('status')).toHaveTextContent('permission denied'));
    expect(defaultPath).toBe(diagnosticsFileName());
  });
});
