import { act, render } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';
import { ONLINE_GUIDE_MS, useBackgroundWork } from '../app/useBackgroundWork';
import { installFakeBridge } from '../test/fakeBridge';
import { builtInGuideVersion, resetOnlineGuideForTests } from './onlineGuide';

afterEach(() => {
  vi.useRealTimers();
  resetOnlineGuideForTests();
});

function Main() {
  useBackgroundWork({ checkForUpdates: () => undefined, onBanksOffered: () => undefined, onOldCopy: () => undefined });
  return null;
}

test('the main window asks the back end for a newer guide 45 s after start, and not before', async () => {
  vi.useFakeTimers();
  const bridge = installFakeBridge({ load_cached_guide: () => null, refresh_remote_guide: () => null });
  render(<Main />);
  const refreshes = () => bridge.mock.calls.filter((c) => c[0] === 'refresh_remote_guide');
  await act(() => vi.advanceTimersByTimeAsync(ONLINE_GUIDE_MS - 1));
  expect(refreshes()).toHaveLength(0);
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(refreshes()).toEqual([['refresh_remote_guide', { minVersion: builtInGuideVersion, minRelease: '2.1.0' }]]);
});
