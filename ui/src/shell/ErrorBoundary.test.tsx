import { describe, expect, it, vi } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import ErrorBoundary, { errorLogText } from './ErrorBoundary';
import { installFakeBridge } from '../test/fakeBridge';

function Bomb({ message }: { message: string }): never {
  throw new Error(message);
}

describe('ErrorBoundary', () => {
  it('contains a failing dialog, logs "[Name] message stack" and offers Close and Reload', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = installFakeBridge({ log_system_error: () => null });
    const onClose = vi.fn();
    render(
      <div>
        <p>Main window</p>
        <ErrorBoundary name="ReportsModal" onClose={onClose}>
          <Bomb message="rows is undefined" />
        </ErrorBoundary>
      </div>,
    );
    expect(screen.getByRole('alertdialog')).toHaveTextContent('Something went wrong');
    expect(screen.getByText('Main window')).toBeInTheDocument();
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('log_system_error', expect.anything()));
    const message = (invoke.mock.calls[0][1] as { message: string }).message;
    expect(message).toMatch(/^\[ReportsModal\] rows is undefined at Bomb/);
    expect(message).toBe(message.trim());
    expect(screen.getByRole('button', { name: 'Reload' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('still shows the alert when logging fails, and offers no Close without onClose', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = installFakeBridge({
      log_system_error: () => {
        throw 'Database unavailable';
      },
    });
    render(
      <ErrorBoundary name="App">
        <Bomb message="boom" />
      </ErrorBoundary>,
    );
    await waitFor(() => expect(invoke).toHaveBeenCalled());
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Close' })).not.toBeInTheDocument();
  });

  it('Close clears the failure so the owner can open the dialog again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    installFakeBridge({ log_system_error: () => null });
    function Owner() {
      const [open, setOpen] = useState(true);
      const [broken, setBroken] = useState(true);
      return (
        <>
          <button onClick={() => { setBroken(false); setOpen(true); }}>Open</button>
          {open && (
            <ErrorBoundary name="SettingsModal" onClose={() => setOpen(false)}>
              {broken ? <Bomb message="bad layout" /> : <p>Settings</p>}
            </ErrorBoundary>
          )}
        </>
      );
    }
    render(<Owner />);
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Open' }));
    expect(screen.getByText('Settings')).toBeInTheDocument();
  });
});

describe('errorLogText', () => {
  const stack = '\n    at Bomb (a.tsx:1)\n    at div\n    at L3\n    at L4\n    at L5\n    at L6\n    at L7';
  it.each([
    ['ReportsModal', new Error('x failed'), stack, '[ReportsModal] x failed at Bomb (a.tsx:1) | at div | at L3 | at L4 | at L5 | at L6'],
    [undefined, 'plain text thrown', '', '[UI] plain text thrown'],
    ['App', new Error(''), null, '[App] Error'],
  ])('%s', (name, error, componentStack, expected) => {
    expect(errorLogText(name, error, componentStack)).toBe(expected);
  });
});
