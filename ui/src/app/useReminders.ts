// Due-cheque reminders: a round at start and whenever the register, the language or the switch
// changes, repeated every 300 s, but at most one round an hour that found cheques.
import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke } from '../shell/invoke';
import { addDaysToDate, localDateString, type ChequeRow } from './chequeForm';
import { notifyDueCheques } from './reminders';

export const REMINDER_REPEAT_MS = 300_000;
export const REMINDER_ROUND_GAP_MS = 3_600_000;

export function useReminders(dataVersion: number, language: string) {
  // null until the stored switch is known: no round runs before that.
  const [enabled, setEnabledState] = useState<boolean | null>(null);
  const lastRound = useRef(0);

  useEffect(() => {
    let alive = true;
    invoke('get_app_setting', { key: 'cheque_reminders_enabled', defaultVal: '1' }).then(
      (value) => alive && setEnabledState(value === '1'),
      (e) => {
        console.error('SQLite Load Error:', e);
        if (alive) setEnabledState(true);
      },
    );
    return () => {
      alive = false;
    };
  }, []);

  useEffect(() => {
    if (enabled === null) return;
    const check = async () => {
      if (!enabled || Date.now() - lastRound.current < REMINDER_ROUND_GAP_MS) return;
      try {
        const today = localDateString();
        const due = await invoke('get_due_cheques', { from: today, to: addDaysToDate(today, 3) });
        if (Array.isArray(due) && due.length) {
          void notifyDueCheques(due as Partial<ChequeRow>[], language, enabled);
          lastRound.current = Date.now();
        }
      } catch (e) {
        console.error('Reminder check error:', e);
      }
    };
    void check();
    const timer = window.setInterval(() => void check(), REMINDER_REPEAT_MS);
    return () => window.clearInterval(timer);
  }, [enabled, dataVersion, language]);

  // quiet: the keyboard toggle ignores a failed store.
  const setEnabled = useCallback((on: boolean, quiet = false) => {
    setEnabledState(on);
    invoke('save_app_setting', { key: 'cheque_reminders_enabled', value: on ? '1' : '0' }).catch((e) => {
      if (!quiet) console.error('Failed to save reminder setting in SQLite:', e);
    });
  }, []);

  return { enabled: enabled ?? false, setEnabled };
}
