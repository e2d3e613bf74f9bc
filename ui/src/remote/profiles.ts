// The maker's signed bank and printer documents in the page: the stored copies, the bank layout
// updates the clerk applies and undoes, and the values pinned for banks that already have
// cheques, so that they keep printing the way they did. Everything here changes the shared
// tables `builtInLayouts`, `bankList` and `knownPrinterModels` in place; subscribers hear of it.
import { useSyncExternalStore } from 'react';
import { errorText } from '../app/chequeForm';
import { bankList } from '../cheque/banks';
import { builtInLayouts, type BankLayout } from '../cheque/layouts';
import { replaceKnownPrinterModels } from '../printer/models';
import { invoke } from '../shell/invoke';
import {
  hasOwn,
  isPlainObject,
  isValidBankValues,
  remoteValuesOf,
  validateBanksFile,
  validatePrintersFile,
  type BanksDocument,
  type PrintersDocument,
  type RemoteBankValues,
} from './validate';

export type ProfileKind = 'banks' | 'printers';

export interface AppliedBankUpdate {
  version: number;
  values: RemoteBankValues;
  previous: AppliedBankUpdate | null;
  previousInUse: RemoteBankValues | null;
}

export interface RemoteBankState {
  applied: Record<string, AppliedBankUpdate>;
  undone: Record<string, number>;
  snooze: { version: number; until: number } | null;
}

/** Bank -> the layout values pinned for a bank that has cheques and no saved layout. */
export type BankDefaultsInUse = Record<string, RemoteBankValues>;

export interface BankUpdate {
  bank: string;
  version: number;
  isNew: boolean;
}

export const SNOOZE_MS = 7 * 24 * 60 * 60 * 1000;
// The built-in printer list counts as version 1, so a document must be newer than that.
const BUILT_IN_VERSION = 1;

const storedKeys: Record<ProfileKind, string> = { banks: 'remote_bank_profiles', printers: 'remote_printer_profiles' };
const STATE_KEY = 'remote_bank_state';
const PINS_KEY = 'bank_defaults_in_use';

// What the tables held when the page loaded; updates are always laid over these.
const builtInLayoutSnapshot: Record<string, BankLayout> = Object.fromEntries(Object.entries(builtInLayouts).map(([bank, layout]) => [bank, { ...layout }]));
const builtInBankNames: readonly string[] = [...bankList];

let remoteBanks: BanksDocument | null = null;
let bankState: RemoteBankState = emptyState();
let defaultsInUse: BankDefaultsInUse = {};
let startupLoad: Promise<void> | null = null;

function emptyState(): RemoteBankState {
  return { applied: {}, undone: {}, snooze: null };
}

const own = <T>(record: Record<string, T>, key: string): T | undefined => (hasOwn(record, key) ? record[key] : undefined);

function without<T>(record: Record<string, T>, key: string): Record<string, T> {
  const copy = { ...record };
  delete copy[key];
  return copy;
}

// ---- change notification: the page redraws with the tables in force ----

let tablesVersion = 0;
const listeners = new Set<() => void>();

function tablesChanged() {
  tablesVersion += 1;
  for (const listener of [...listeners]) listener();
}

/** Calls `listener` after every change of the bank tables, the printer list or the applied updates. */
export function subscribeRemoteProfiles(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export const remoteProfilesVersion = () => tablesVersion;

/** A counter that moves whenever the tables change; components that read them render again. */
export function useRemoteProfilesVersion(): number {
  return useSyncExternalStore(subscribeRemoteProfiles, remoteProfilesVersion);
}

// ---- settings ----

async function readSetting(key: string, defaultVal: string): Promise<string> {
  const value = await invoke('get_app_setting', { key, defaultVal });
  return typeof value === 'string' ? value : defaultVal;
}

const writeSetting = (key: string, value: unknown) => invoke('save_app_setting', { key, value: JSON.stringify(value) });

const logError = (message: string) => {
  void invoke('log_system_error', { message }).catch(() => undefined);
};

// Apply, undo, snooze and pinning each read and write the same two settings: one at a time.
let queue: Promise<unknown> = Promise.resolve();
function serially<T>(work: () => Promise<T>): Promise<T> {
  const run = queue.then(work);
  queue = run.catch(() => undefined);
  return run;
}

// ---- stored documents ----

const validators = { banks: validateBanksFile, printers: validatePrintersFile };

export async function loadStoredRemoteProfiles(kind: 'banks'): Promise<BanksDocument | null>;
export async function loadStoredRemoteProfiles(kind: 'printers'): Promise<PrintersDocument | null>;
export async function loadStoredRemoteProfiles(kind: ProfileKind): Promise<BanksDocument | PrintersDocument | null>;
export async function loadStoredRemoteProfiles(kind: ProfileKind): Promise<BanksDocument | PrintersDocument | null> {
  try {
    const text = await readSetting(storedKeys[kind], '');
    if (!text) return null;
    const stored: unknown = JSON.parse(text);
    if (!isPlainObject(stored) || typeof stored.body !== 'string' || typeof stored.sig !== 'string') return null;
    const verified = await invoke('verify_remote_profiles', { kind, body: stored.body, sig: stored.sig });
    if (verified !== true) {
      logError(`Remote ${kind} profiles: stored copy has no valid signature - not used.`);
      return null;
    }
    return validators[kind](JSON.parse(stored.body));
  } catch {
    return null;
  }
}

// ---- stored state, checked on load: what fails is dropped ----

function validValues(bank: string, values: unknown, version: number): RemoteBankValues | null {
  const doc = validateBanksFile({ schemaVersion: 1, version, banks: { [bank]: values } });
  return doc ? (Object.values(doc.banks)[0] ?? null) : null;
}

function appliedEntryFrom(bank: string, entry: unknown): AppliedBankUpdate | null {
  if (!isPlainObject(entry) || typeof entry.version !== 'number') return null;
  const values = validValues(bank, entry.values, entry.version);
  if (!values) return null;
  return {
    version: entry.version,
    values,
    previous: appliedEntryFrom(bank, entry.previous),
    previousInUse: validValues(bank, entry.previousInUse, 1),
  };
}

function bankStateFrom(text: string): RemoteBankState {
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return emptyState();
  }
  if (!isPlainObject(raw)) return emptyState();
  const state = emptyState();
  if (isPlainObject(raw.applied)) {
    for (const [bank, entry] of Object.entries(raw.applied)) {
      const applied = appliedEntryFrom(bank, entry);
      if (applied) state.applied[bank] = applied;
    }
  }
  if (isPlainObject(raw.undone)) {
    for (const [bank, version] of Object.entries(raw.undone)) if (typeof version === 'number' && Number.isFinite(version)) state.undone[bank] = version;
  }
  const snooze = raw.snooze;
  if (isPlainObject(snooze) && typeof snooze.version === 'number' && typeof snooze.until === 'number' && Number.isFinite(snooze.until)) {
    state.snooze = { version: snooze.version, until: snooze.until };
  }
  return state;
}

function pinsFrom(text: string): BankDefaultsInUse {
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return {};
  }
  const pins: BankDefaultsInUse = {};
  if (!isPlainObject(raw)) return pins;
  for (const [bank, values] of Object.entries(raw)) {
    const valid = validValues(bank, values, 1);
    if (valid) pins[bank] = valid;
  }
  return pins;
}

// ---- the layout in force ----

// The built-in entry a bank gets from the load-time table, an applied update and its pin.
function layoutInForce(bank: string, state: RemoteBankState, pins: BankDefaultsInUse): BankLayout | undefined {
  const applied = own(state.applied, bank);
  let entry: BankLayout | undefined;
  if (applied) entry = { ...(own(builtInLayoutSnapshot, bank) ?? own(builtInLayoutSnapshot, 'Default') ?? {}), ...applied.values };
  else if (own(builtInLayoutSnapshot, bank)) entry = { ...builtInLayoutSnapshot[bank] };
  const pinned = own(pins, bank);
  if (entry && pinned) Object.assign(entry, pinned);
  return entry;
}

function rebuildEntry(bank: string) {
  const entry = layoutInForce(bank, bankState, defaultsInUse);
  if (entry) {
    builtInLayouts[bank] = entry;
    if (hasOwn(bankState.applied, bank) && bank !== 'Default' && !bankList.includes(bank)) bankList.push(bank);
    return;
  }
  delete builtInLayouts[bank];
  const at = bankList.indexOf(bank);
  if (at >= 0 && !builtInBankNames.includes(bank)) bankList.splice(at, 1);
}

export function rebuildBankLayout(bank: string): void {
  rebuildEntry(bank);
  tablesChanged();
}

// A pinned bank keeps its pin, but with the values in force under `state`.
function repinned(bank: string, state: RemoteBankState, pins: BankDefaultsInUse): BankDefaultsInUse {
  if (!hasOwn(pins, bank)) return pins;
  const rest = without(pins, bank);
  const inForce = layoutInForce(bank, state, rest);
  const values = inForce ? remoteValuesOf(inForce) : null;
  return values && isValidBankValues(bank, values) ? { ...rest, [bank]: values } : rest;
}

// The new state takes effect in memory only once it is stored.
function commit(state: RemoteBankState, pins: BankDefaultsInUse, banks: readonly string[]) {
  bankState = state;
  defaultsInUse = pins;
  for (const bank of banks) rebuildEntry(bank);
  tablesChanged();
}

// Both settings or neither: a failed second write puts the first back.
async function storeStateAndPins(state: RemoteBankState, pins: BankDefaultsInUse) {
  await writeSetting(STATE_KEY, state);
  try {
    await writeSetting(PINS_KEY, pins);
  } catch (e) {
    await writeSetting(STATE_KEY, bankState).catch((rollback) => {
      console.error('Remote bank state could not be put back:', rollback);
      logError(`Remote bank state could not be put back: ${errorText(rollback)}`);
    });
    throw e;
  }
}

// ---- start-up ----

async function runStartupLoad() {
  const optional = (key: string, fallback: string) => readSetting(key, fallback).catch(() => fallback);
  const [printers, banks, stateText, pinsText] = await Promise.all([
    loadStoredRemoteProfiles('printers'),
    loadStoredRemoteProfiles('banks'),
    optional(STATE_KEY, ''),
    optional(PINS_KEY, ''),
  ]);
  if (printers && printers.version > BUILT_IN_VERSION) replaceKnownPrinterModels(printers.printers);
  remoteBanks = banks;
  bankState = bankStateFrom(stateText);
  defaultsInUse = pinsFrom(pinsText);
  for (const bank of new Set([...Object.keys(bankState.applied), ...Object.keys(defaultsInUse)])) rebuildEntry(bank);
  tablesChanged();
}

/** The start-up load of the stored documents and state; runs once, never fails. */
export function loadRemoteProfiles(): Promise<void> {
  startupLoad ??= runStartupLoad().catch((e) => console.error('Remote profiles load error:', e));
  return startupLoad;
}

// ---- download ----

async function fetchKind(kind: ProfileKind): Promise<number | null> {
  let file: unknown;
  try {
    file = await invoke('fetch_remote_profiles', { kind });
  } catch (e) {
    const text = errorText(e);
    // Only a document that fails its signature is worth a line in the log; no network is normal.
    if (text.includes('signature')) logError(`Remote ${kind} profiles ignored: ${text}.`);
    return null;
  }
  let doc: BanksDocument | PrintersDocument | null = null;
  if (isPlainObject(file) && typeof file.body === 'string' && typeof file.sig === 'string') {
    try {
      doc = validators[kind](JSON.parse(file.body));
    } catch {
      doc = null;
    }
  }
  if (!doc || !isPlainObject(file)) {
    logError(`Remote ${kind} profiles ignored: invalid file.`);
    return null;
  }
  const stored = await loadStoredRemoteProfiles(kind);
  if (doc.version <= Math.max(BUILT_IN_VERSION, stored?.version ?? 0)) return null;
  try {
    await writeSetting(storedKeys[kind], { body: file.body, sig: file.sig });
  } catch (e) {
    console.error(`Remote ${kind} profiles could not be stored:`, e);
    return null;
  }
  // A printers document takes effect at the next start; a banks document is offered at once.
  if (kind === 'banks') {
    remoteBanks = doc as BanksDocument;
    tablesChanged();
  }
  return doc.version;
}

/** Downloads both documents; each answer is the version newly stored, or null. */
export async function fetchRemoteProfiles(): Promise<{ banks: number | null; printers: number | null }> {
  await loadRemoteProfiles();
  const banks = await fetchKind('banks');
  const printers = await fetchKind('printers');
  return { banks, printers };
}

// ---- pins for banks in use ----

/**
 * Pins the layout of every bank that has cheques but no saved layout; drops pins of banks that now have one.
 * `banksWithCheques` is a `get_history_banks` call already made (the start-up load asks for it early).
 */
export function recordBankDefaultsInUse(savedLayouts: Record<string, unknown>, banksWithCheques?: Promise<unknown>): Promise<void> {
  return serially(async () => {
    await loadRemoteProfiles();
    try {
      const answer = await (banksWithCheques ?? invoke('get_history_banks', {}));
      const inUse = Array.isArray(answer) ? answer.filter((b): b is string => typeof b === 'string') : [];
      let pins = defaultsInUse;
      const touched: string[] = [];
      for (const bank of Object.keys(pins)) {
        if (!hasOwn(savedLayouts, bank)) continue;
        pins = without(pins, bank);
        touched.push(bank);
      }
      for (const bank of inUse) {
        if (hasOwn(pins, bank) || hasOwn(savedLayouts, bank) || touched.includes(bank)) continue;
        const entry = own(builtInLayouts, bank);
        if (!entry) continue;
        const values = remoteValuesOf(entry);
        if (!isValidBankValues(bank, values)) continue;
        pins = { ...pins, [bank]: values };
        touched.push(bank);
      }
      if (!touched.length) return;
      await writeSetting(PINS_KEY, pins);
      commit(bankState, pins, touched);
    } catch (e) {
      console.error('Bank defaults in use:', e);
      logError(`Bank defaults in use could not be recorded: ${errorText(e)}`);
    }
  });
}

// ---- offers ----

/** Banks of the document in force whose layout would change, except those the clerk laid out or already dealt with. */
export function pendingBankUpdates(savedLayouts: Record<string, unknown>): BankUpdate[] {
  const doc = remoteBanks;
  if (!doc) return [];
  const updates: BankUpdate[] = [];
  for (const [bank, values] of Object.entries(doc.banks)) {
    if (hasOwn(savedLayouts, bank)) continue;
    const applied = own(bankState.applied, bank);
    if (applied && applied.version >= doc.version) continue;
    const undone = own(bankState.undone, bank);
    if (undone !== undefined && undone >= doc.version) continue;
    const current = own(builtInLayouts, bank) as Record<string, unknown> | undefined;
    if (current && Object.entries(values).every(([key, value]) => current[key] === value)) continue;
    updates.push({ bank, version: doc.version, isNew: !current });
  }
  return updates;
}

/** The pending updates of banks that have cheques, unless the clerk put this document off. */
export function bankUpdatesToOffer(savedLayouts: Record<string, unknown>, banksWithRecords: readonly string[], now: number): BankUpdate[] {
  const doc = remoteBanks;
  if (!doc) return [];
  const snooze = bankState.snooze;
  if (snooze && snooze.version >= doc.version && now < snooze.until) return [];
  return pendingBankUpdates(savedLayouts).filter((u) => banksWithRecords.includes(u.bank));
}

/** "Not now": no offer of this document for seven days. */
export function snoozeBankUpdates(now: number): Promise<void> {
  return serially(async () => {
    await loadRemoteProfiles();
    const doc = remoteBanks;
    if (!doc) return;
    const next: RemoteBankState = { ...bankState, snooze: { version: doc.version, until: now + SNOOZE_MS } };
    await writeSetting(STATE_KEY, next);
    bankState = next;
  });
}

// ---- apply and undo ----

export function applyBankUpdate(bank: string): Promise<boolean> {
  return serially(async () => {
    await loadRemoteProfiles();
    const doc = remoteBanks;
    const values = doc ? own(doc.banks, bank) : undefined;
    if (!doc || !values) return false;
    const pinned = own(defaultsInUse, bank);
    const entry: AppliedBankUpdate = {
      version: doc.version,
      values: { ...values },
      previous: own(bankState.applied, bank) ?? null,
      previousInUse: pinned ? { ...pinned } : null,
    };
    const state: RemoteBankState = { ...bankState, applied: { ...bankState.applied, [bank]: entry }, undone: without(bankState.undone, bank) };
    // A pinned bank's pin follows the update.
    const pins = repinned(bank, state, defaultsInUse);
    await storeStateAndPins(state, pins);
    commit(state, pins, [bank]);
    return true;
  });
}

export function undoBankUpdate(bank: string): Promise<boolean> {
  return serially(async () => {
    await loadRemoteProfiles();
    const entry = own(bankState.applied, bank);
    if (!entry) return false;
    const applied = entry.previous ? { ...bankState.applied, [bank]: entry.previous } : without(bankState.applied, bank);
    // An undone version is not offered again; a later one is.
    const state: RemoteBankState = { ...bankState, applied, undone: { ...bankState.undone, [bank]: entry.version } };
    const pins = entry.previousInUse ? { ...defaultsInUse, [bank]: { ...entry.previousInUse } } : repinned(bank, state, defaultsInUse);
    await storeStateAndPins(state, pins);
    commit(state, pins, [bank]);
    return true;
  });
}

/** The banks that print with an applied update, in the order they were first applied. */
export function appliedBankUpdates(): { bank: string; version: number }[] {
  return Object.entries(bankState.applied).map(([bank, entry]) => ({ bank, version: entry.version }));
}
