// Loading and storing the printer setup (settings key `printer_profiles`).
import { invoke } from '../shell/invoke';
import { identityCalibration } from './calibration';
import { errorText } from './print';
import { emptyPrinterSetup, newProfileId, normalizePrinterSetup } from './profiles';
import type { FeedMode, Paper, PrinterSetup } from './types';
import { PRINTER_PROFILES_KEY, isPlainObject } from './types';

const legacyPrinterTypes: Record<string, { feedMode: FeedMode; paper: Paper }> = {
  'Inkjet (Center Feed)': { feedMode: 'centre', paper: 'a4' },
  'Inkjet (Side Feed)': { feedMode: 'side', paper: 'a4' },
  'Laser (Center Feed)': { feedMode: 'front', paper: 'a4' },
  'Dot Matrix For Roll Cheque Print': { feedMode: 'dot', paper: 'a4' },
  'Custom (90mm x 178mm)': { feedMode: 'side', paper: 'cheque-legacy' },
};

export const STORED_SETUP_UNREAD =
  'The saved printer profiles could not be read, so they were not changed. Please restart Vesk and try again.';

// Set when the stored value could not be read at all (the command failed): until a later read
// succeeds, nothing may be written over what is stored.
let storedSetupUnread = false;

async function readStoredText(): Promise<string> {
  return invoke('get_app_setting', { key: PRINTER_PROFILES_KEY, defaultVal: '' });
}

export async function savePrinterSetup(setup: unknown): Promise<PrinterSetup> {
  const normalized = normalizePrinterSetup(setup);
  if (storedSetupUnread) {
    // Look again: write only when nothing usable is stored after all.
    const stored = await readStoredText().catch((e: unknown) => {
      console.error('Printer profiles unreadable:', e);
      throw STORED_SETUP_UNREAD;
    });
    if (stored.trim() !== '' && parsesAsSetup(stored)) throw STORED_SETUP_UNREAD;
    storedSetupUnread = false;
  }
  await invoke('save_app_setting', { key: PRINTER_PROFILES_KEY, value: JSON.stringify(normalized) });
  return normalized;
}

function parsesAsSetup(text: string): boolean {
  try {
    const v: unknown = JSON.parse(text);
    return isPlainObject(v) && Array.isArray(v.profiles);
  } catch {
    return false;
  }
}

async function legacyPrinterType(): Promise<string> {
  try {
    const branding: unknown = JSON.parse(await invoke('get_app_setting', { key: 'branding_settings', defaultVal: '{}' }));
    return isPlainObject(branding) && typeof branding.printerType === 'string' ? branding.printerType : '';
  } catch {
    return '';
  }
}

async function registerIsEmpty(): Promise<boolean> {
  try {
    return (await invoke('get_cheque_count', {})) === 0;
  } catch {
    return true;
  }
}

export async function loadPrinterSetup(): Promise<PrinterSetup> {
  let stored: string;
  try {
    stored = await readStoredText();
    storedSetupUnread = false;
  } catch (e) {
    // The profiles may well be stored: never migrate over them. Work without them for now.
    storedSetupUnread = true;
    console.error('Printer profiles unreadable:', e);
    void invoke('log_system_error', { message: `Printer profiles unreadable: ${errorText(e)}` }).catch(() => undefined);
    return emptyPrinterSetup();
  }
  if (stored.trim() !== '') {
    try {
      return normalizePrinterSetup(JSON.parse(stored));
    } catch (e) {
      console.error('Printer profiles unreadable:', e);
    }
  }

  const printerType = await legacyPrinterType();
  if (!printerType && (await registerIsEmpty())) return emptyPrinterSetup();

  const legacy = legacyPrinterTypes[printerType] ?? legacyPrinterTypes['Inkjet (Center Feed)'];
  const id = newProfileId();
  const migrated: PrinterSetup = {
    version: 1,
    defaultId: id,
    notice: legacy.paper === 'cheque-legacy' ? 'legacy_custom' : '',
    layoutBase: null,
    profiles: [
      {
        id,
        name: '',
        printerName: '',
        feedMode: legacy.feedMode,
        paper: legacy.paper,
        alwaysDialog: true,
        migrated: true,
        calibration: identityCalibration(),
      },
    ],
  };
  try {
    return await savePrinterSetup(migrated);
  } catch (e) {
    console.error('Printer profile migration could not be saved:', e);
    return normalizePrinterSetup(migrated);
  }
}
