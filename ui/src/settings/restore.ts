// Restoring the two backup files: the register (cheques, payees, vouchers, cheque numbers)
// and the templates (layouts, branding, cheque numbers).
import { chequeNumbersFrom, type BankChequeNumbers } from '../app/chequeForm';
import { layoutsForProfile, type PrinterSetup } from '../printer';
import { isPlainObject } from '../printer/types';
import { invoke } from '../shell/invoke';
import { mergeBranding, type BrandingSettings } from './branding';
import { withEntry } from './conversions';
import { withRecordPayees } from './backupFiles';
import { readSetting, storeSetting, type SavedLayouts } from './types';

export interface RestoreSummary {
  inserted: number;
  updated: number;
  skippedDuplicates: number;
  skippedInvalid: number;
}

export const MISSING_RECORDS = 'Invalid backup file: cheque records are missing.';

// A list of names or of objects with a name, as names; empty items dropped.
export function namesOf(list: readonly unknown[]): string[] {
  const out: string[] = [];
  for (const item of list) {
    const name = typeof item === 'string' ? item : isPlainObject(item) && typeof item.name === 'string' ? item.name : '';
    if (name.trim() !== '') out.push(name);
  }
  return out;
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();
const unionNames = (first: readonly string[], second: readonly string[]) => [...first, ...second.filter((n) => !first.some((f) => sameName(f, n)))];

function summaryOf(answer: unknown): RestoreSummary {
  const a = isPlainObject(answer) ? answer : {};
  const n = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  return { inserted: n(a.inserted), updated: n(a.updated), skippedDuplicates: n(a.skippedDuplicates), skippedInvalid: n(a.skippedInvalid) };
}

export interface DatabaseRestoreResult {
  summary: RestoreSummary;
  payees: string[];
  chequeNos: BankChequeNumbers | null;
}

/**
 * Restores a database backup. The payees and vouchers of today are read first and kept beside
 * the backup's (the backup wins per voucher), so nothing made after the backup is lost for the
 * cheques that remain; a failure to read them stops the restore before anything changed.
 */
export async function restoreDatabase(backup: Record<string, unknown>): Promise<DatabaseRestoreResult> {
  const records = backup.records;
  if (!Array.isArray(records)) throw new Error(MISSING_RECORDS);
  const currentPayees = namesOf(await invoke('get_saved_payees', {}));
  const currentDeleted = namesOf(await invoke('get_deleted_payees', {}));
  const currentVouchers = await invoke('get_vouchers', {});

  const summary = summaryOf(await invoke('restore_cheques', { records }));

  const backupPayees = withRecordPayees(Array.isArray(backup.savedPayees) ? namesOf(backup.savedPayees) : [], records);
  const payees = unionNames(backupPayees, currentPayees);
  const deleted = Array.isArray(backup.deletedPayees)
    ? unionNames(namesOf(backup.deletedPayees), currentDeleted).filter((n) => !payees.some((p) => sameName(p, n)))
    : null;
  let vouchers: Record<string, unknown> | null = null;
  if (isPlainObject(backup.vouchers)) {
    vouchers = isPlainObject(currentVouchers) ? { ...currentVouchers } : {};
    for (const [id, data] of Object.entries(backup.vouchers)) vouchers = withEntry(vouchers, id, data);
  }
  await invoke('restore_payees_vouchers', { savedPayees: backupPayees.length ? payees : null, deletedPayees: deleted, vouchers });

  let chequeNos: BankChequeNumbers | null = null;
  if (isPlainObject(backup.bankChequeNos)) {
    await storeSetting('bank_cheque_numbers', JSON.stringify(backup.bankChequeNos));
    chequeNos = chequeNumbersFrom(backup.bankChequeNos);
  }
  await migrateBankNames();
  return { summary, payees: backupPayees.length ? payees : currentPayees, chequeNos };
}

export class DamagedBackupError extends Error {}

export interface TemplatesRestoreResult {
  layouts: SavedLayouts | null;
  branding: Partial<BrandingSettings> | null;
  chequeNos: BankChequeNumbers | null;
  adjusted: boolean;
}

/** The members a templates backup restores, checked; a member of the wrong form refuses the whole file. */
export function checkedTemplates(backup: Record<string, unknown>): { layouts?: SavedLayouts; branding?: Partial<BrandingSettings>; chequeNos?: BankChequeNumbers } {
  const out: { layouts?: SavedLayouts; branding?: Partial<BrandingSettings>; chequeNos?: BankChequeNumbers } = {};
  if ('layouts' in backup && backup.layouts !== undefined && backup.layouts !== null) {
    if (!isPlainObject(backup.layouts)) throw new DamagedBackupError('layouts');
    let layouts: SavedLayouts = {};
    for (const [name, layout] of Object.entries(backup.layouts)) {
      if (!isPlainObject(layout)) throw new DamagedBackupError('layouts');
      layouts = withEntry<unknown>(layouts, name, layout);
    }
    out.layouts = layouts;
  }
  if ('branding' in backup && backup.branding !== undefined && backup.branding !== null) {
    if (!isPlainObject(backup.branding)) throw new DamagedBackupError('branding');
    out.branding = mergeBranding({} as BrandingSettings, backup.branding);
  }
  if ('bankChequeNos' in backup && backup.bankChequeNos !== undefined && backup.bankChequeNos !== null) {
    if (!isPlainObject(backup.bankChequeNos)) throw new DamagedBackupError('bankChequeNos');
    out.chequeNos = chequeNumbersFrom(backup.bankChequeNos);
  }
  return out;
}

/**
 * Restores a templates backup: layouts re-based to this printer setup, branding and cheque
 * numbers. When one of the writes fails, the values stored before go back.
 */
export async function restoreTemplates(backup: Record<string, unknown>, setup: PrinterSetup): Promise<TemplatesRestoreResult> {
  const checked = checkedTemplates(backup);
  let layouts: SavedLayouts | null = null;
  let adjusted = false;
  if (checked.layouts) {
    const rebased = layoutsForProfile({ layouts: checked.layouts, layoutBase: backup.layoutBase as never }, setup);
    layouts = rebased.layouts;
    adjusted = rebased.changed;
  }
  const writes: [string, string][] = [];
  if (layouts) writes.push(['saved_layouts', JSON.stringify(layouts)]);
  if (checked.branding) writes.push(['branding_settings', JSON.stringify(checked.branding)]);
  if (checked.chequeNos) writes.push(['bank_cheque_numbers', JSON.stringify(checked.chequeNos)]);

  const before = new Map<string, string>();
  for (const [key] of writes) before.set(key, await readSetting(key, '{}'));
  const done: string[] = [];
  try {
    for (const [key, value] of writes) {
      await storeSetting(key, value);
      done.push(key);
    }
  } catch (e) {
    for (const key of done.reverse()) {
      await storeSetting(key, before.get(key) ?? '{}').catch((undo: unknown) => console.error(`Restore could not put back ${key}:`, undo));
    }
    throw e;
  }
  await migrateBankNames();
  return { layouts, branding: checked.branding ?? null, chequeNos: checked.chequeNos ?? null, adjusted };
}

export async function migrateBankNames(): Promise<void> {
  try {
    await invoke('migrate_bank_names_cmd', {});
  } catch (e) {
    console.error('Bank rename error:', e);
  }
}

/** The stored cheque numbers for a backup: the stored object, else the dialog's numbers. */
export async function storedChequeNumbers(fallback: BankChequeNumbers): Promise<Record<string, unknown>> {
  try {
    const value: unknown = JSON.parse(await readSetting('bank_cheque_numbers', '{}'));
    return isPlainObject(value) ? value : fallback;
  } catch {
    return fallback;
  }
}
