// The three JSON files the settings dialog writes: the database backup, the templates backup
// and one bank's layout export; and reading a backup file back.
import { localDateString, type BankChequeNumbers } from '../app/chequeForm';
import { toFlatLayout, type EditorLayout } from '../cheque/layouts';
import { isCalibrated, normalizeCalibration, type Calibration, type FeedMode, type Paper, type PrinterProfile } from '../printer';
import { isPlainObject } from '../printer/types';
import { isValidBankValues } from '../remote/validate';
import { JsonTooDeepError, nestedDeeperThan } from '../shell/jsonDepth';
import type { BrandingSettings } from './branding';
import { parseDecimal, withEntry, type EditorDraft } from './conversions';
import type { SavedLayouts } from './types';

export const APP_NAME = 'Vesk';
export const DATABASE_BACKUP_TYPE = 'Vesk Database Backup';
export const TEMPLATES_BACKUP_TYPE = 'Vesk Templates Backup';
const LEGACY_TEMPLATES_BACKUP_TYPE = 'Templates & Alignments Backup';

export interface DatabaseBackup {
  appName: string;
  backupType: string;
  appVersion: string;
  exportDate: string;
  version: '2.0';
  backupDate: string;
  records: unknown[];
  savedPayees: string[];
  vouchers: Record<string, unknown>;
  deletedPayees: string[];
  bankChequeNos: Record<string, unknown>;
}

export interface TemplatesBackup {
  appName: string;
  backupType: string;
  appVersion: string;
  exportDate: string;
  date: string;
  layouts: SavedLayouts;
  layoutBase: Calibration | null;
  branding: BrandingSettings;
  bankChequeNos: BankChequeNumbers;
}

export interface LayoutExportFile {
  kind: 'vesk-layout';
  schemaVersion: 1;
  appVersion: string;
  exportDate: string;
  bank: string;
  layout: Record<string, Record<string, string | number>>;
  fitsBankProfiles: boolean;
  printer: { name: string; feedMode: FeedMode; paper: Paper; calibrated: boolean; calibration: Calibration } | null;
  layoutBase: Calibration | null;
}

/** Every distinct trimmed, non-empty payee of the records that `names` does not hold yet, after them. */
export function withRecordPayees(names: readonly string[], records: readonly unknown[]): string[] {
  const out = [...names];
  const seen = new Set(names);
  for (const record of records) {
    const payee = isPlainObject(record) && typeof record.payee === 'string' ? record.payee.trim() : '';
    if (payee && !seen.has(payee)) {
      seen.add(payee);
      out.push(payee);
    }
  }
  return out;
}

export function buildDatabaseBackup(parts: {
  appVersion: string;
  now: Date;
  records: unknown[];
  savedPayees: string[];
  vouchers: Record<string, unknown>;
  deletedPayees: string[];
  bankChequeNos: Record<string, unknown>;
}): DatabaseBackup {
  const instant = parts.now.toISOString();
  return {
    appName: APP_NAME,
    backupType: DATABASE_BACKUP_TYPE,
    appVersion: parts.appVersion,
    exportDate: instant,
    version: '2.0',
    backupDate: instant,
    records: parts.records,
    savedPayees: withRecordPayees(parts.savedPayees, parts.records),
    vouchers: parts.vouchers,
    deletedPayees: parts.deletedPayees,
    bankChequeNos: parts.bankChequeNos,
  };
}

export function buildTemplatesBackup(parts: {
  appVersion: string;
  now: Date;
  layouts: SavedLayouts;
  layoutBase: Calibration | null;
  branding: BrandingSettings;
  bankChequeNos: BankChequeNumbers;
}): TemplatesBackup {
  const instant = parts.now.toISOString();
  return {
    appName: APP_NAME,
    backupType: TEMPLATES_BACKUP_TYPE,
    appVersion: parts.appVersion,
    exportDate: instant,
    date: instant,
    layouts: parts.layouts,
    layoutBase: parts.layoutBase,
    branding: parts.branding,
    bankChequeNos: parts.bankChequeNos,
  };
}

export const databaseBackupFileName = (now: Date) => `vesk_backup_${localDateString(now)}.json`;
export const templatesBackupFileName = (now: Date) => `vesk_templates_backup_${localDateString(now)}.json`;

export function layoutExportFileName(bank: string, now: Date): string {
  const slug = (bank ?? '').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'Layout';
  return `vesk_layout_${slug}_${localDateString(now)}.json`;
}

// The flat keys an exported layout carries, in their order.
const exportKeys = [
  'chequeFont', 'dateTop', 'dateLeft', 'dateSpace', 'dateJump', 'payTop', 'payLeft', 'line1Top', 'line1Left', 'line2Top',
  'line2Left', 'line3Top', 'line3Left', 'wordsLineWidth', 'numTop', 'numLeft', 'crossTop', 'crossLeft', 'acTop', 'acLeft',
  'combTop', 'combLeft', 'cutTop', 'cutLeft', 'fontSize', 'logoLeft', 'logoTop', 'logoScale', 'stampLeft', 'stampTop',
  'stampScale', 'sigLeft', 'sigTop', 'sigScale',
] as const;

/** A printer name without a leading network prefix ("\\server\"). */
export const localPrinterName = (name: string) => name.replace(/^\\\\[^\\]+\\/, '').trim() || 'Windows default printer';

export function buildLayoutExport({
  bank,
  layout,
  printerProfile,
  printerName,
  layoutBase,
  appVersion,
  now,
}: {
  bank: string;
  layout: EditorDraft;
  printerProfile: PrinterProfile | null;
  printerName: string;
  layoutBase: Calibration | null;
  appVersion: string;
  now: Date;
}): LayoutExportFile {
  const flat = toFlatLayout(layout as EditorLayout) as Record<string, unknown>;
  const values: Record<string, string | number> = {};
  for (const key of exportKeys) {
    const value = flat[key];
    if (key === 'chequeFont') {
      if (typeof value === 'string' && value !== '') values.chequeFont = value;
      continue;
    }
    const n = parseDecimal(value);
    if (n !== null) values[key] = n;
  }
  const calibration = printerProfile ? normalizeCalibration(printerProfile.calibration) : null;
  return {
    kind: 'vesk-layout',
    schemaVersion: 1,
    appVersion,
    exportDate: now.toISOString(),
    bank,
    layout: withEntry({}, bank, values),
    fitsBankProfiles: isValidBankValues(bank, values),
    printer:
      printerProfile && calibration
        ? {
            name: localPrinterName(printerName),
            feedMode: printerProfile.feedMode,
            paper: printerProfile.paper,
            calibrated: isCalibrated(calibration),
            calibration,
          }
        : null,
    layoutBase,
  };
}

/**
 * The value of a backup file's text (one leading byte-order mark allowed), or null when it is
 * not JSON. A value nested too deep to restore throws JsonTooDeepError.
 */
export function parseBackupJson(text: string): unknown {
  let value: unknown;
  try {
    value = JSON.parse(text.startsWith('\uFEFF') ? text.slice(1) : text);
  } catch {
    return null;
  }
  if (nestedDeeperThan(value)) throw new JsonTooDeepError();
  return value;
}

export type BackupType = 'database' | 'templates' | 'unknown';

export function detectBackupType(value: unknown): BackupType {
  if (!isPlainObject(value)) return 'unknown';
  const type = typeof value.backupType === 'string' ? value.backupType.trim() : '';
  if (type === DATABASE_BACKUP_TYPE) return 'database';
  if (type === TEMPLATES_BACKUP_TYPE || type === LEGACY_TEMPLATES_BACKUP_TYPE) return 'templates';
  if (Array.isArray(value.records)) return 'database';
  if ((isPlainObject(value.layouts) || isPlainObject(value.branding)) && !('records' in value)) return 'templates';
  return 'unknown';
}

export interface BackupSummary {
  date: string;
  appVersion: string;
  layouts: number;
  records: number;
  chequeNos: number;
  vouchers: number;
  payees: number;
}

const countOf = (v: unknown) => (Array.isArray(v) ? v.length : isPlainObject(v) ? Object.keys(v).length : 0);
const pad2 = (n: number) => String(n).padStart(2, '0');

function localDateTime(value: unknown): string {
  if (typeof value !== 'string' && typeof value !== 'number') return '';
  const d = new Date(value);
  if (Number.isNaN(d.getTime())) return '';
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}

export function backupSummary(value: unknown): BackupSummary {
  const v = isPlainObject(value) ? value : {};
  const when = [v.exportDate, v.backupDate, v.date].find((x) => x !== undefined && x !== null);
  return {
    date: localDateTime(when),
    appVersion: typeof v.appVersion === 'string' ? v.appVersion : '',
    layouts: countOf(v.layouts),
    records: countOf(v.records),
    chequeNos: countOf(v.bankChequeNos),
    vouchers: countOf(v.vouchers),
    payees: countOf(v.savedPayees),
  };
}
