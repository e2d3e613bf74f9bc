// The master PIN as the settings and reports dialogs see it: the status, a guard that asks for a
// PIN to be set before a destructive action, the upgrade offer for a short legacy PIN, and the
// dialog that does the work.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import type { TFunction } from '../i18n';
import { invoke } from '../shell/invoke';
import MasterPinDialog, { type PinMode } from './MasterPinDialog';

export interface MasterPinStatus {
  isSet: boolean;
  needsUpgrade: boolean;
  signedRecoveryAvailable: boolean;
  lockedSeconds: number;
}

export const DEFAULT_PIN_STATUS: MasterPinStatus = { isSet: true, needsUpgrade: false, signedRecoveryAvailable: true, lockedSeconds: 0 };

export interface MasterPin {
  status: MasterPinStatus;
  // True until the first status query has settled; `known` once one has succeeded. Until then
  // `status` is only the default and must not decide what to show.
  loading: boolean;
  known: boolean;
  refresh: () => Promise<MasterPinStatus | undefined>;
  ensureSet: (action: () => void) => Promise<void>;
  afterSuccess: (pin: string) => Promise<void>;
  openChange: () => Promise<void>;
  openRecover: () => void;
  dialog: ReactElement | null;
}

function readStatus(answer: unknown): MasterPinStatus | undefined {
  if (!answer || typeof answer !== 'object') return undefined;
  const a = answer as Record<string, unknown>;
  if (typeof a.isSet !== 'boolean') return undefined;
  const seconds = Number(a.lockedSeconds);
  return {
    isSet: a.isSet,
    needsUpgrade: a.needsUpgrade === true,
    signedRecoveryAvailable: a.signedRecoveryAvailable === true,
    lockedSeconds: Number.isFinite(seconds) && seconds > 0 ? seconds : 0,
  };
}

export function useMasterPin(t: TFunction, onSaved?: (mode: PinMode) => void): MasterPin {
  const [status, setStatus] = useState<MasterPinStatus>(DEFAULT_PIN_STATUS);
  const [loading, setLoading] = useState(true);
  const [known, setKnown] = useState(false);
  const knownRef = useRef<MasterPinStatus | undefined>(undefined);
  const [mode, setMode] = useState<PinMode | null>(null);
  const [keptOldPin, setKeptOldPin] = useState('');
  const action = useRef<(() => void) | null>(null);
  const round = useRef(0);
  const onSavedRef = useRef(onSaved);
  onSavedRef.current = onSaved;

  const refresh = useCallback(async () => {
    const mine = ++round.current;
    try {
      const next = readStatus(await invoke('master_pin_status', {}));
      if (!next) return undefined;
      // An older query that answers late does not overwrite a newer one.
      if (mine === round.current) {
        knownRef.current = next;
        setStatus(next);
        setKnown(true);
      }
      return next;
    } catch {
      return undefined;
    } finally {
      if (mine === round.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  const ensureSet = useCallback(
    async (run: () => void) => {
      const now = await refresh();
      if (now && !now.isSet) {
        action.current = run;
        setMode('set');
        return;
      }
      // A failed query lets the action go on: the back end checks the PIN itself.
      run();
    },
    [refresh],
  );

  const afterSuccess = useCallback(
    async (pin: string) => {
      const now = await refresh();
      if (now?.needsUpgrade && pin) {
        setKeptOldPin(pin);
        setMode('upgrade');
      }
    },
    [refresh],
  );

  const openChange = useCallback(async () => {
    // A status that cannot be read counts as a PIN being set: the change form asks for the
    // current PIN, which the back end wants whenever one exists.
    const now = knownRef.current ?? (await refresh()) ?? DEFAULT_PIN_STATUS;
    setMode(now.isSet ? 'change' : 'set');
  }, [refresh]);

  const openRecover = useCallback(() => setMode('recover-code'), []);

  const cancel = useCallback(() => {
    setMode(null);
    setKeptOldPin('');
    action.current = null;
  }, []);

  const done = useCallback(async () => {
    const finished = mode;
    const run = action.current;
    setMode(null);
    setKeptOldPin('');
    action.current = null;
    await refresh();
    if (finished) onSavedRef.current?.(finished);
    run?.();
  }, [mode, refresh]);

  const dialog = mode ? (
    <MasterPinDialog mode={mode} t={t} oldPinPrefill={keptOldPin} onDone={() => void done()} onCancel={cancel} onSwitchMode={setMode} />
  ) : null;

  return { status, loading, known, refresh, ensureSet, afterSuccess, openChange, openRecover, dialog };
}
