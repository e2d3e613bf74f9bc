// Restoring the two backup files: the register (cheques, payees, vouchers, cheque numbers)
// and the templates (layouts, branding, cheque numbers).
import { chequeNumbersFrom, parseJsonObject, type BankChequeNumbers } from '../app/chequeForm';
import { layoutsForProfile, type PrinterSetup } from '../printer';
import { isPlainObject } from '../printer/types';
import { invoke, type Commands } from '../shell/invoke';
import { parseBoundedJson } from '../shell/jsonDepth';
import { mergeBranding, restoredPictures, type BrandingSettings, type DecodedPicture, type PictureMember } from './branding';
import { hasOwn, setOwn } from './conversions';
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

// Names compare trimmed and without regard to case, as the back end's payee tables do.
const nameKey = (name: string) => name.trim().toLowerCase();

/** `first`, then every name of `second` that `first` does not hold. */
function unionNames(first: readonly string[], second: readonly string[]): string[] {
  const seen = new Set(first.map(nameKey));
  const out = [...first];
  for (const name of second) {
    const key = nameKey(name);
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(name);
  }
  return out;
}

function summaryOf(answer: unknown): RestoreSummary {
  const a = isPlainObject(answer) ? answer : {};
  const n = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  return { inserted: n(a.inserted), updated: n(a.updated), skippedDuplicates: n(a.skippedDuplicates), skippedInvalid: n(a.skippedInvalid) };
}

export interface PayeesVouchers {
  savedPayees: string[] | null;
  deletedPayees: string[] | null;
  vouchers: Record<string, unknown> | null;
}

/**
 * What a database restore writes besides the cheques: the backup's payees (with those of its
 * records) followed by today's, the deleted payees of both that are not saved ones, and today's
 * vouchers with the backup's laid over them (the backup wins per voucher). Null for what the
 * backup does not carry. Linear in the sizes of both.
 */
export function mergedPayeesVouchers(
  backup: Record<string, unknown>,
  records: readonly unknown[],
  current: { payees: readonly string[]; deleted: readonly string[]; vouchers: unknown },
): PayeesVouchers & { backupPayees: string[] } {
  const backupPayees = withRecordPayees(Array.isArray(backup.savedPayees) ? namesOf(backup.savedPayees) : [], records);
  const payees = unionNames(backupPayees, current.payees);
  let deletedPayees: string[] | null = null;
  if (Array.isArray(backup.deletedPayees)) {
    const saved = new Set(payees.map(nameKey));
    deletedPayees = unionNames(namesOf(backup.deletedPayees), current.deleted).filter((n) => !saved.has(nameKey(n)));
  }
  let vouchers: Record<string, unknown> | null = null;
  if (isPlainObject(backup.vouchers)) {
    vouchers = {};
    if (isPlainObject(current.vouchers)) for (const id of Object.keys(current.vouchers)) setOwn(vouchers, id, current.vouchers[id]);
    for (const id of Object.keys(backup.vouchers)) setOwn(vouchers, id, backup.vouchers[id]);
  }
  return { savedPayees: backupPayees.length ? payees : null, deletedPayees, vouchers, backupPayees };
}

export interface DatabaseRestoreResult {
  summary: RestoreSummary;
  payees: string[];
  chequeNos: BankChequeNumbers | null;
}

/** The register was restored, but the cheque numbers that came with it could not be stored. */
export class ChequeNumbersNotStoredError extends Error {
  constructor(
    readonly result: DatabaseRestoreResult,
    readonly reason: unknown,
  ) {
    super('The cheque numbers could not be stored');
  }
}

/**
 * Restores a database backup in one call: the cheques, payees and vouchers are written in one
 * transaction of the back end, so a failure changes nothing. Today's payees and vouchers are
 * read first and kept beside the backup's, so nothing made after the backup is lost for the
 * cheques that remain; a failure to read them stops the restore before anything changed.
 * `pin` is the master PIN the user typed (null when none is set).
 */
export async function restoreDatabase(backup: Record<string, unknown>, pin: string | null = null): Promise<DatabaseRestoreResult> {
  const records = backup.records;
  if (!Array.isArray(records)) throw new Error(MISSING_RECORDS);
  const payees = namesOf(await invoke('get_saved_payees', {}));
  const deleted = namesOf(await invoke('get_deleted_payees', {}));
  const vouchers = await invoke('get_vouchers', {});

  const { backupPayees, ...payeesVouchers } = mergedPayeesVouchers(backup, records, { payees, deleted, vouchers });
  // The records travel as the file gave them: no copy of 100,000 of them on the way.
  const args: Commands['restore_cheques']['args'] = { records, payeesVouchers };
  if (pin !== null) args.pin = pin;
  const summary = summaryOf(await invoke('restore_cheques', args));

  const result: DatabaseRestoreResult = { summary, payees: backupPayees.length ? (payeesVouchers.savedPayees ?? []) : payees, chequeNos: null };
  if (isPlainObject(backup.bankChequeNos)) {
    const chequeNos = chequeNumbersFrom(backup.bankChequeNos);
    try {
      await storeSetting('bank_cheque_numbers', JSON.stringify(backup.bankChequeNos));
    } catch (e) {
      throw new ChequeNumbersNotStoredError(result, e);
    }
    result.chequeNos = chequeNos;
  }
  await migrateBankNames();
  return result;
}

export class DamagedBackupError extends Error {}

export interface TemplatesRestoreResult {
  layouts: SavedLayouts | null;
  branding: Partial<BrandingSettings> | null;
  chequeNos: BankChequeNumbers | null;
  adjusted: boolean;
  // Pictures of the backup that were not restored (not a picture, or too large to decode).
  refusedPictures: PictureMember[];
}

/** The members a templates backup restores, checked; a member of the wrong form refuses the whole file. */
export function checkedTemplates(backup: Record<string, unknown>): { layouts?: SavedLayouts; branding?: Partial<BrandingSettings>; chequeNos?: BankChequeNumbers } {
  const out: { layouts?: SavedLayouts; branding?: Partial<BrandingSettings>; chequeNos?: BankChequeNumbers } = {};
  if ('layouts' in backup && backup.layouts !== undefined && backup.layouts !== null) {
    if (!isPlainObject(backup.layouts)) throw new DamagedBackupError('layouts');
    const layouts: SavedLayouts = {};
    for (const [name, layout] of Object.entries(backup.layouts)) {
      if (!isPlainObject(layout)) throw new DamagedBackupError('layouts');
      setOwn<unknown>(layouts, name, layout);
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
 * numbers. Its pictures are decoded and re-encoded as uploads are; one that does not pass leaves
 * the stored picture in place. When one of the writes fails, the values stored before go back.
 */
export async function restoreTemplates(
  backup: Record<string, unknown>,
  setup: PrinterSetup,
  decode?: (file: Blob) => Promise<DecodedPicture>,
): Promise<TemplatesRestoreResult> {
  const checked = checkedTemplates(backup);
  let refusedPictures: PictureMember[] = [];
  if (checked.branding) {
    const pictures = await restoredPictures(checked.branding, decode);
    refusedPictures = pictures.refused;
    checked.branding = pictures.branding;
    if (refusedPictures.length) {
      // The refused pictures stay as they are stored now.
      const stored = parseJsonObject(await readSetting('branding_settings', '{}'));
      const kept = mergeBranding({} as BrandingSettings, stored);
      for (const member of refusedPictures) if (hasOwn(kept, member)) setOwn<unknown>(checked.branding, member, kept[member]);
    }
  }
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
  return { layouts, branding: checked.branding ?? null, chequeNos: checked.chequeNos ?? null, adjusted, refusedPictures };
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
    const value = parseBoundedJson(await readSetting('bank_cheque_numbers', '{}'));
    return isPlainObject(value) ? value : fallback;
  } catch {
    return fallback;
  }
}
