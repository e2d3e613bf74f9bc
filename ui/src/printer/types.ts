// Printer profiles as stored under `printer_profiles`; the field order of these records is the
// stored JSON order, which the diagnostics report also reads.

export const feedModes = ['centre', 'side', 'front', 'dot'] as const;
export type FeedMode = (typeof feedModes)[number];

export const papers = ['a4', 'cheque', 'cheque-legacy'] as const;
export type Paper = (typeof papers)[number];

export interface Calibration {
  offsetX: number;
  offsetY: number;
  scaleX: number;
  scaleY: number;
}

export interface PrinterProfile {
  id: string;
  name: string;
  printerName: string;
  feedMode: FeedMode;
  paper: Paper;
  alwaysDialog: boolean;
  migrated: boolean;
  calibration: Calibration;
}

export interface LayoutBase {
  profileId: string;
  calibration: Calibration;
}

export interface PrinterSetup {
  version: 1;
  defaultId: string;
  notice: '' | 'legacy_custom';
  layoutBase: LayoutBase | null;
  profiles: PrinterProfile[];
}

export interface PageGeometry {
  css: string;
  widthMm: number;
  heightMm: number;
  transform: string;
}

export interface PrinterInfo {
  name: string;
  isDefault: boolean;
}

export type PrintRoute = 'silent' | 'dialog';

// The translation function every dialog and widget is given.
export type Translate = (key: string, values?: Record<string, string | number>) => string;

export const PRINTER_PROFILES_KEY = 'printer_profiles';
export const OFFSET_LIMIT_MM = 15;
export const SCALE_MIN = 0.9;
export const SCALE_MAX = 1.1;
export const FINE_TUNE_STEP_MM = 0.5;
export const CROSS_A = { x: 20, y: 20 } as const;
export const CROSS_B = { x: 158, y: 70 } as const;
export const CHEQUE_WIDTH_MM = 178;
export const CHEQUE_HEIGHT_MM = 90;

export const isFeedMode = (v: unknown): v is FeedMode => typeof v === 'string' && (feedModes as readonly string[]).includes(v);
export const isPaper = (v: unknown): v is Paper => typeof v === 'string' && (papers as readonly string[]).includes(v);

export const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);
