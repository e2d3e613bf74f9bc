// The set-up wizard's working copy and the rules that turn it into a saved profile.
import { identityCalibration, profileCalibration } from './calibration';
import { matchKnownPrinter } from './models';
import { newProfileId } from './profiles';
import type { FeedMode, Paper, PrinterInfo, PrinterProfile } from './types';

export type WorkingProfile = Omit<PrinterProfile, 'calibration'> & { calibration?: PrinterProfile['calibration'] };

export function initialWorkingCopy(profile: PrinterProfile | null | undefined): WorkingProfile {
  if (!profile) {
    return { id: '', name: '', printerName: '', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false };
  }
  return { ...profile, alwaysDialog: profile.migrated ? false : profile.alwaysDialog, migrated: false };
}

export function withPrinter(copy: WorkingProfile, printerName: string): WorkingProfile {
  const model = matchKnownPrinter(printerName);
  return model ? { ...copy, printerName, feedMode: model.feedMode, paper: model.paper } : { ...copy, printerName };
}

// The printer a new profile starts with: the default one, else the first.
export function preselectedPrinter(printers: PrinterInfo[]): string {
  return (printers.find((p) => p.isDefault) ?? printers[0])?.name ?? '';
}

export function withFeedMode(copy: WorkingProfile, feedMode: FeedMode): WorkingProfile {
  return { ...copy, feedMode, paper: feedMode === 'dot' ? 'a4' : copy.paper };
}

export function withPaper(copy: WorkingProfile, paper: Extract<Paper, 'a4' | 'cheque'>): WorkingProfile {
  if (paper === 'cheque' && copy.feedMode === 'dot') return copy;
  return { ...copy, paper };
}

const printerOf = (p: { printerName?: string } | null | undefined) => p?.printerName ?? '';

// Changing the printer of a real (non-migrated) profile asks whether to replace it or add one.
export function needsReplaceQuestion(existing: PrinterProfile | null | undefined, copy: WorkingProfile): boolean {
  return !!existing && !existing.migrated && printerOf(existing) !== printerOf(copy);
}

export function buildSavedProfile(
  existing: PrinterProfile | null | undefined,
  copy: WorkingProfile,
  mode: 'inPlace' | 'asNew',
): PrinterProfile {
  const inPlace = !!existing && mode === 'inPlace';
  const keepCalibration =
    inPlace &&
    (!printerOf(existing) || printerOf(existing) === printerOf(copy)) &&
    existing.feedMode === copy.feedMode &&
    existing.paper === copy.paper;
  return {
    id: inPlace ? existing.id : newProfileId(),
    name: copy.name.trim(),
    printerName: copy.printerName,
    feedMode: copy.feedMode,
    paper: copy.paper,
    alwaysDialog: copy.alwaysDialog,
    migrated: false,
    calibration: keepCalibration ? profileCalibration(existing) : identityCalibration(),
  };
}
