// The dialogs loaded on first use, each its own script chunk, with the props the main window
// hands them. Settings and reports are also loaded in advance once the page is idle after start.
import { lazy } from 'react';
import type { TFunction } from '../i18n';
import type { PrinterSetup } from '../printer';
import type { ReportsSlots } from '../reports/reportsData';
import type { PopupRequest } from '../shell/CustomPopup';
import type { BankChequeNumbers, ChequeRow } from './chequeForm';
import type { SettingsChange } from './useChequeSettings';

export interface SettingsModalProps {
  t: TFunction;
  isOpen: boolean;
  initialTab: string;
  printerSetup: PrinterSetup | null;
  onPrinterSetupChange: (setup: PrinterSetup) => void;
  onBankDefaultsChanged: (banks: string[]) => void;
  currentBank: string;
  currentChequeNo: string;
  bankChequeNos: BankChequeNumbers;
  onClose: () => void;
  onSaveSettings: (change: SettingsChange) => void;
  onUpdatePayees: (payees: string[]) => void;
  onRefreshRecords: () => void;
}

export interface ReportsModalProps {
  t: TFunction;
  chequeDataVersion?: number;
  onUpdatePayees: (payees: string[]) => void;
  // Deletes under the PIN and steps the bank's next number back; a refusal rejects unchanged.
  onDeleteCheque?: (cheque: ChequeRow | number, pin?: string) => Promise<boolean>;
  onClose: () => void;
  // null closes the popup.
  onPopup: (popup: PopupRequest | null) => void;
  logo: string;
  onRefreshRecords: () => void;
  savedPayeesProp?: readonly string[];
  slots?: ReportsSlots;
}

export interface SimpleDialogProps {
  t: TFunction;
  onClose: () => void;
}

export interface DiagnosticsModalProps extends SimpleDialogProps {
  lang: string;
}

const loadSettings = () => import('./placeholderDialogs').then((m) => ({ default: m.SettingsPlaceholder }));
const loadReports = () => import('../reports/ReportsModal');

export const SettingsModal = lazy(loadSettings);
export const ReportsModal = lazy(loadReports);
export const UserGuideModal = lazy(() => import('../guide/UserGuideModal'));
export const DiagnosticsModal = lazy(() => import('../diagnostics/DiagnosticsModal'));

export const IDLE_FALLBACK_MS = 1500;

export function preloadDialogsWhenIdle(): () => void {
  const preload = () => {
    void loadSettings().catch(() => undefined);
    void loadReports().catch(() => undefined);
  };
  const w = window as Window & { requestIdleCallback?: (cb: () => void) => number; cancelIdleCallback?: (id: number) => void };
  if (w.requestIdleCallback) {
    const id = w.requestIdleCallback(preload);
    return () => w.cancelIdleCallback?.(id);
  }
  const timer = window.setTimeout(preload, IDLE_FALLBACK_MS);
  return () => window.clearTimeout(timer);
}
