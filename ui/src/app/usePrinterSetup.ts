// The printer setup the print flow uses, loaded at start; and the one-time notice for setups
// carried over from the old single printer type.
import { useCallback, useEffect, useState } from 'react';
import { defaultProfile, loadPrinterSetup, savePrinterSetup, type PrinterProfile, type PrinterSetup } from '../printer';
import type { PopupRequest } from '../shell/CustomPopup';
import type { TFunction } from '../i18n';

export function usePrinterSetup(popupShown: boolean, showPopup: (p: PopupRequest) => void, t: TFunction) {
  const [setup, setSetup] = useState<PrinterSetup | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [noticePending, setNoticePending] = useState(false);

  useEffect(() => {
    let alive = true;
    loadPrinterSetup()
      .then((loadedSetup) => {
        if (!alive) return;
        setSetup(loadedSetup);
        setLoaded(true);
        if (loadedSetup.notice === 'legacy_custom') {
          setNoticePending(true);
          savePrinterSetup({ ...loadedSetup, notice: '' }).catch(() => undefined);
        }
      })
      .catch((e) => console.error('Printer setup load error:', e));
    return () => {
      alive = false;
    };
  }, []);

  useEffect(() => {
    if (!noticePending || popupShown) return;
    setNoticePending(false);
    showPopup({ type: 'info', title: t('printerNoticeTitle'), message: t('printerNoticeMsg') });
  }, [noticePending, popupShown, showPopup, t]);

  // The wizard's save: the new profile is appended and becomes the default.
  const addProfile = useCallback(
    async (profile: PrinterProfile) => {
      const base = setup ?? (await loadPrinterSetup());
      const saved = await savePrinterSetup({ ...base, profiles: [...base.profiles, profile], defaultId: profile.id });
      setSetup(saved);
      return saved;
    },
    [setup],
  );

  const profile = defaultProfile(setup);
  return { setup, setSetup, loaded, profile, addProfile };
}
