// Profile helpers and the normalised form of a stored printer setup.
import { invoke } from '../shell/invoke';
import { isCalibrated, normalizeCalibration } from './calibration';
import type { FeedMode, PrinterInfo, PrinterProfile, PrinterSetup, Translate } from './types';
import { isFeedMode, isPaper, isPlainObject } from './types';

export const emptyPrinterSetup = (): PrinterSetup => ({
  version: 1,
  defaultId: '',
  notice: '',
  layoutBase: null,
  profiles: [],
});

export function newProfileId(now: number = Date.now()): string {
  let tail = '';
  for (let i = 0; i < 4; i += 1) tail += Math.floor(Math.random() * 36).toString(36);
  return `p${now.toString(36)}${tail}`;
}

export function defaultProfile(setup: PrinterSetup | null | undefined): PrinterProfile | null {
  const profiles = setup?.profiles ?? [];
  return profiles.find((p) => p.id === setup?.defaultId) ?? profiles[0] ?? null;
}

export function profileById(setup: PrinterSetup | null | undefined, id: string | null | undefined): PrinterProfile | null {
  return setup?.profiles.find((p) => p.id === id) ?? defaultProfile(setup);
}

export const isDefaultProfile = (setup: PrinterSetup | null | undefined, profile: PrinterProfile | null | undefined) =>
  !!setup && !!profile && profile.id === setup.defaultId;

const feedKeys: Record<FeedMode, string> = { centre: 'feedCentre', side: 'feedSide', front: 'feedFront', dot: 'feedDot' };

export function feedModeLabel(mode: string, t: Translate): string {
  return isFeedMode(mode) ? t(feedKeys[mode]) : mode;
}

export function profileDisplayName(profile: Pick<PrinterProfile, 'name' | 'printerName'>, t: Translate): string {
  return profile.name || profile.printerName || t('windowsDefaultPrinter');
}

export function printerShortName(profile: Pick<PrinterProfile, 'name' | 'printerName'> | null | undefined): string {
  if (!profile) return '';
  const name = (profile.name || profile.printerName || '').replace(/\s+series\s*$/i, '').trim();
  return name || 'Windows default';
}

export function profileSummary(profile: PrinterProfile | null | undefined, t: Translate): string {
  if (!profile) return t('noPrinterSetUp');
  const parts = [profileDisplayName(profile, t), feedModeLabel(profile.feedMode, t)];
  if (profile.paper === 'cheque' || profile.paper === 'cheque-legacy') parts.push('178×90');
  return parts.join(' · ');
}

export async function listPrinters(): Promise<PrinterInfo[]> {
  try {
    const list = await invoke('list_printers', {});
    return Array.isArray(list) ? list : [];
  } catch (e) {
    console.error('Printer list error:', e);
    return [];
  }
}

export function printerNameFromList(profile: Pick<PrinterProfile, 'printerName'> | null | undefined, printers: PrinterInfo[]): string {
  return profile?.printerName || printers.find((p) => p.isDefault)?.name || '';
}

export async function resolvePrinterName(profile: Pick<PrinterProfile, 'printerName'> | null | undefined): Promise<string> {
  if (profile?.printerName) return profile.printerName;
  return printerNameFromList(profile, await listPrinters());
}

const text = (v: unknown) => (typeof v === 'string' ? v : '');

function normalizeProfile(p: Record<string, unknown> & { id: string }): PrinterProfile {
  return {
    id: p.id,
    name: text(p.name),
    printerName: text(p.printerName),
    feedMode: isFeedMode(p.feedMode) ? p.feedMode : 'centre',
    paper: isPaper(p.paper) ? p.paper : 'a4',
    alwaysDialog: p.alwaysDialog === true,
    migrated: p.migrated === true,
    calibration: normalizeCalibration(p.calibration),
  };
}

export function normalizePrinterSetup(value: unknown): PrinterSetup {
  if (!isPlainObject(value) || !Array.isArray(value.profiles)) return emptyPrinterSetup();
  const profiles = value.profiles
    .filter((p): p is Record<string, unknown> & { id: string } => isPlainObject(p) && typeof p.id === 'string')
    .map(normalizeProfile);
  const defaultId = profiles.some((p) => p.id === value.defaultId) ? (value.defaultId as string) : (profiles[0]?.id ?? '');
  let layoutBase: PrinterSetup['layoutBase'] = null;
  if (isPlainObject(value.layoutBase)) {
    const calibration = normalizeCalibration(value.layoutBase.calibration);
    if (isCalibrated(calibration)) layoutBase = { profileId: text(value.layoutBase.profileId), calibration };
  }
  return {
    version: 1,
    defaultId,
    notice: value.notice === 'legacy_custom' ? 'legacy_custom' : '',
    layoutBase,
    profiles,
  };
}
