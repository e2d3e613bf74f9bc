// Background work started by timers from the first display of the window, the clock, and the
// tray's "Check for Updates"; everything stops when the window goes away.
import { useEffect, useRef, useState } from 'react';
import { listen } from '../shell/native';
import { checkOldInstalledCopy, type OldMsiCopy } from '../oldcopy/oldCopy';
import { fetchRemoteProfiles } from '../remote/profiles';
import { offerBankUpdates } from '../remote/useBankUpdateOffer';
import { refreshOnlineGuide } from '../guide/onlineGuide';

export const UPDATE_FIRST_CHECK_MS = 2_500;
export const UPDATE_REPEAT_MS = 2 * 60 * 60 * 1000;
export const BANK_OFFER_MS = 3_000;
export const OLD_COPY_CHECK_MS = 5_000;
export const REMOTE_PROFILES_MS = 30_000;
export const ONLINE_GUIDE_MS = 45_000;

export interface BackgroundDeps {
  checkForUpdates: (silent: boolean) => void;
  onBanksOffered: (banks: string[]) => void;
  onOldCopy: (copy: OldMsiCopy) => void;
}

const quietly = (work: () => Promise<unknown>) => {
  work().catch(() => undefined);
};

export function useBackgroundWork(deps: BackgroundDeps) {
  const latest = useRef(deps);
  latest.current = deps;

  useEffect(() => {
    const offer = () =>
      offerBankUpdates().then((banks) => {
        if (banks.length) latest.current.onBanksOffered(banks);
      });
    const timeouts = [
      window.setTimeout(() => latest.current.checkForUpdates(true), UPDATE_FIRST_CHECK_MS),
      window.setTimeout(() => quietly(offer), BANK_OFFER_MS),
      window.setTimeout(
        () =>
          quietly(() =>
            checkOldInstalledCopy().then((copy) => {
              if (copy) latest.current.onOldCopy(copy);
            }),
          ),
        OLD_COPY_CHECK_MS,
      ),
      window.setTimeout(() => quietly(() => fetchRemoteProfiles().then((stored) => (stored.banks !== null ? offer() : undefined))), REMOTE_PROFILES_MS),
      window.setTimeout(() => quietly(() => refreshOnlineGuide({ force: true })), ONLINE_GUIDE_MS),
    ];
    const repeat = window.setInterval(() => latest.current.checkForUpdates(true), UPDATE_REPEAT_MS);

    let unlisten: (() => void) | undefined;
    try {
      unlisten = listen('tray-check-update', () => latest.current.checkForUpdates(false));
    } catch (e) {
      console.error('Tray listener error:', e);
    }
    return () => {
      timeouts.forEach((t) => window.clearTimeout(t));
      window.clearInterval(repeat);
      unlisten?.();
    };
  }, []);
}

export function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), 1000);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}
