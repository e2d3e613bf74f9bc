// The main window's older-copy offer: the pending copy, the removal and the three answers.
import { useCallback, useState } from 'react';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { rememberDontAsk, removalOutcome, removeOldCopy, type OldMsiCopy } from './oldCopy';

export function useOldCopy(showPopup: (p: PopupRequest) => void, t: TFunction) {
  const [pending, setPending] = useState<OldMsiCopy | null>(null);
  const [busy, setBusy] = useState(false);

  const remove = useCallback(async () => {
    if (!pending) return;
    setBusy(true);
    const code = await removeOldCopy(pending);
    setBusy(false);
    setPending(null);
    const outcome = removalOutcome(code);
    if (outcome === 'done') showPopup({ type: 'success', title: t('oldMsiTitle'), message: t('oldMsiDone') });
    else if (outcome === 'failed') showPopup({ type: 'error', title: t('oldMsiTitle'), message: t('oldMsiFailed', { code: String(code) }) });
  }, [pending, showPopup, t]);

  const notNow = useCallback(() => setPending(null), []);
  const dontAsk = useCallback(() => {
    const copy = pending;
    setPending(null);
    if (copy) void rememberDontAsk(copy);
  }, [pending]);

  return { pending, busy, offer: setPending, remove, notNow, dontAsk, clear: notNow };
}
