// What the settings dialog stores and reports back to the main window.
import type { BankChequeNumbers } from '../app/chequeForm';
import type { BankLayout } from '../cheque/layouts';
import { invoke } from '../shell/invoke';
export { loadSetting as readSetting } from '../app/useChequeSettings';
import type { BrandingSettings } from './branding';

/** `saved_layouts`: bank or layout name -> a layout in the structured or the flat form. */
export type SavedLayouts = Record<string, unknown>;

/** Handed to the main window after every successful save. */
export interface SettingsChange {
  layouts?: SavedLayouts;
  branding?: BrandingSettings;
  printerType?: string;
  bankChequeNos?: BankChequeNumbers;
  chequeNo?: string;
  defaultBank?: string;
  calibration?: BankLayout;
}

export type SettingsTab = 'alignment' | 'printer' | 'branding' | 'database';
export const settingsTabs: readonly SettingsTab[] = ['alignment', 'printer', 'branding', 'database'];

export async function storeSetting(key: string, value: string): Promise<void> {
  await invoke('save_app_setting', { key, value });
}

/** Layers of the tabs above the dialog that Escape closes before the dialog itself, in order. */
export interface EscapeLayers {
  restoreConfirm?: (() => void) | null;
  pinPrompt?: (() => void) | null;
}
