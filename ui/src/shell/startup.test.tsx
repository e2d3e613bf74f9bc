import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, screen, waitFor } from '@testing-library/react';
import { startPage, waitAtMost } from './startup';
import { installFakeBridge } from '../test/fakeBridge';

describe('waitAtMost', () => {
  afterEach(() => vi.useRealTimers());

  it.each([
    ['a load that never settles', () => new Promise(() => {}), 1500],
    ['a load that fails', () => Promise.reject(new Error('no profiles')), 0],
    ['a load that throws at once', () => { throw new Error('broken'); }, 0],
    ['a quick load', () => new Promise((r) => setTimeout(r, 200)), 200],
  ])('ends for %s after %i ms', async (_label, work, expectedMs) => {
    vi.useFakeTimers();
    let done = false;
    void waitAtMost(work as () => Promise<unknown>, 1500).then(() => (done = true));
    if (expectedMs > 0) {
      await vi.advanceTimersByTimeAsync(expectedMs - 1);
      expect(done).toBe(false);
    }
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
  });
});

describe('startPage', () => {
  it('marks the render, replaces the splash and contains a forced failure under automation', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = installFakeBridge({ perf_mark: () => false, log_system_error: () => null });
    const root = document.createElement('div');
    root.innerHTML = '<p>Loading system components...</p>';
    document.body.appendChild(root);
    const App = () => <main>Main window</main>;

    const handle = await startPage(root, App, { automation: true, loadRemoteProfiles: () => Promise.resolve() });
    await screen.findByText('Main window');
    expect(screen.queryByText('Loading system components...')).not.toBeInTheDocument();
    expect(invoke).toHaveBeenCalledWith('perf_mark', { name: 'react-render' });

    await waitFor(() => expect(window.__VESK_AUTOMATION__).toBeDefined());
    act(() => window.__VESK_AUTOMATION__!.forceRenderError('forced by the test driver'));
    expect(await screen.findByRole('alertdialog')).toBeInTheDocument();
    expect(screen.getByText('Main window')).toBeInTheDocument();
    await waitFor(() =>
      expect(invoke).toHaveBeenCalledWith('log_system_error', {
        message: expect.stringMatching(/^\[AutomationProbe\] forced by the test driver/),
      }),
    );
    act(() => handle.unmount());
    root.remove();
  });

  it('starts the early back-end work after the profiles wait and before the first render', async () => {
    installFakeBridge({ perf_mark: () => false });
    const root = document.createElement('div');
    document.body.appendChild(root);
    const order: string[] = [];
    let loaded!: () => void;
    const App = () => {
      order.push('render');
      return <main>Main window</main>;
    };
    const started = startPage(root, App, {
      loadRemoteProfiles: () => new Promise<void>((r) => (loaded = r)),
      beforeRender: () => order.push('early work'),
    });
    await new Promise((r) => setTimeout(r, 10));
    expect(order).toEqual([]);
    loaded();
    const handle = await started;
    await screen.findByText('Main window');
    expect(order[0]).toBe('early work');
    expect(order).toContain('render');
    act(() => handle.unmount());
    root.remove();
  });

  it('offers no forced-error hook outside automation', async () => {
    installFakeBridge({ perf_mark: () => false });
    const root = document.createElement('div');
    document.body.appendChild(root);
    const handle = await startPage(root, () => <main>Main window</main>);
    await screen.findByText('Main window');
    expect(window.__VESK_AUTOMATION__).toBeUndefined();
    act(() => handle.unmount());
    root.remove();
  });
});
