// The diagnostics record the back end answers, and the small texts the dialog derives from it.
import { localDateString } from '../app/chequeForm';

export interface DiagnosticsPrinter {
  name: string;
  isDefault: boolean;
}

export interface ProfileRow {
  name: string;
  printerName: string;
  feedMode: string;
  paper: string;
  alwaysDialog: boolean;
  calibrated: boolean;
  isDefault: boolean;
  installed: boolean;
}

export interface ErrorRow {
  time: string;
  msg: string;
}

export interface Diagnostics {
  text: string;
  appVersion: string;
  windows: string;
  webview2: string;
  printers: DiagnosticsPrinter[];
  printersError: string | null;
  profiles: ProfileRow[];
  dbBytes: number;
  cheques: number;
  cancelled: number;
  vouchers: number;
  payees: number;
  layouts: number;
  errorTotal: number;
  errors: ErrorRow[];
}

// The dialog's size text; unlike the report, an empty file shows as 1 KB.
export function sizeText(bytes: number): string {
  if (bytes >= 1048576) return `${(bytes / 1048576).toFixed(1)} MB`;
  return `${Math.max(1, Math.ceil(bytes / 1024))} KB`;
}

export const countText = (n: number | undefined | null) => (Number.isFinite(n) ? Number(n) : 0).toLocaleString('en-US');

export function diagnosticsFileName(now: Date = new Date()): string {
  return `Vesk-Diagnostics-${localDateString(now)}.txt`;
}

