// The main window's side of bank layout updates: which banks to offer, and what Apply, Not now
// and the Undo of the confirmation do.
import { useCallback, useRef, useState } from 'react';
import { parseJsonObject } from '../app/chequeForm';
import type { TFunction } from '../i18n';
import type { PopupRequest } from '../shell/CustomPopup';
import { errorWords } from '../shell/errorWords';
import { invoke } from '../shell/invoke';
import { applyBankUpdate, bankUpdatesToOffer, loadRemoteProfiles, snoozeBankUpdates, undoBankUpdate } from './profiles';

/** The banks to offer now: pending updates of banks with cheques, unless put off. */
export async function offerBankUpdates(now: () => number = Date.now): Promise<string[]> {
  await loadRemoteProfiles();
  let saved: Record<string, unknown> = {};
  try {
    saved = parseJsonObject(await invoke('get_app_setting', { key: 'saved_layouts', defaultVal: '{}' }));
  } catch {
    saved = {};
  }
  let banks: string[] = [];
  try {
    const answer = await invoke('get_history_banks', {});
    banks = Array.isArray(answer) ? answer : [];
  } catch {
    banks = [];
  }
  return bankUpdatesToOffer(saved, banks, now()).map((u) => u.bank);
}

export interface BankUpdateOfferDeps {
  t: TFunction;
  showPopup: (popup: PopupRequest) => void;
  closePopup: () => void;
  // Takes the new built-in layouts of these banks into the form.
  resetBankLayouts: (banks: readonly string[]) => void;
  now?: () => number;
}

export function useBankUpdateOffer({ t, showPopup, closePopup, resetBankLayouts, now = Date.now }: BankUpdateOfferDeps) {
  const [offeredBanks, setOfferedBanks] = useState<string[]>([]);
  const latest = useRef({ t, showPopup, closePopup, resetBankLayouts, now });
  latest.current = { t, showPopup, closePopup, resetBankLayouts, now };

  const failed = (e: unknown) => {
    console.error('Bank layout update error:', e);
    latest.current.showPopup({ type: 'error', title: latest.current.t('saveErrorTitle'), message: errorWords(e, latest.current.t) });
  };

  const undo = useCallback(async (banks: string[]) => {
    const { t: tr, showPopup: show, resetBankLayouts: reset } = latest.current;
    latest.current.closePopup();
    const undone: string[] = [];
    try {
      for (const bank of banks) if (await undoBankUpdate(bank)) undone.push(bank);
    } catch (e) {
      reset(undone);
      failed(e);
      return;
    }
    reset(undone);
    show({ type: 'info', title: tr('bankUpdTitle'), message: tr('bankUpdUndone', { bank: banks.join(', ') }) });
  }, []);

  const applyOffered = useCallback(
    async (ticked: string[]) => {
      const { t: tr, showPopup: show, closePopup: close, resetBankLayouts: reset } = latest.current;
      const applied: string[] = [];
      try {
        for (const bank of ticked) if (await applyBankUpdate(bank)) applied.push(bank);
        // Banks left unticked are put off for a week, like "Not now".
        if (applied.length < offeredBanks.length) await snoozeBankUpdates(latest.current.now());
      } catch (e) {
        setOfferedBanks([]);
        reset(applied);
        failed(e);
        return;
      }
      setOfferedBanks([]);
      if (!applied.length) return;
      reset(applied);
      show({
        type: 'confirm',
        title: tr('bankUpdTitle'),
        message: tr('bankUpdApplied', { bank: applied.join(', ') }),
        confirmText: tr('btnOk'),
        cancelText: tr('btnUndo'),
        onConfirm: close,
        onCancel: () => void undo(applied),
      });
    },
    [offeredBanks, undo],
  );

  const notNow = useCallback(() => {
    setOfferedBanks([]);
    snoozeBankUpdates(latest.current.now()).catch((e) => console.error('Bank layout update snooze error:', e));
  }, []);

  return { offeredBanks, setOfferedBanks, applyOffered, notNow };
}
