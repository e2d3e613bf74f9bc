// Re-basing saved bank layouts between calibrations, so that a layout keeps printing where it
// printed when the printer under it gets (or loses) a calibration.
import { identityCalibration, isCalibrated, layoutBaseCalibration, normalizeCalibration, roundTo, sameCalibration } from './calibration';
import type { Calibration, PrinterSetup } from './types';
import { isPlainObject } from './types';

export type SavedLayouts = Record<string, unknown>;

const structuredFields = [
  'date', 'payee', 'amount', 'wordsLine1', 'wordsLine2', 'wordsLine3', 'crossing', 'acPayee', 'notNeg',
  'cutBearer', 'logo', 'seal', 'signature',
] as const;
const flatPrefixes = ['date', 'pay', 'num', 'line1', 'line2', 'line3', 'cross', 'ac', 'comb', 'cut', 'logo', 'stamp', 'sig'] as const;

type Mapper = (v: number) => number;

const asNumber = (v: unknown): number | null => {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null;
  if (typeof v === 'string' && v.trim() !== '') {
    const n = Number(v);
    return Number.isFinite(n) ? n : null;
  }
  return null;
};

function mapField(target: Record<string, unknown>, key: string, f: Mapper) {
  const n = asNumber(target[key]);
  if (n !== null) target[key] = f(n);
}

function mapEntry(entry: Record<string, unknown>, fx: Mapper, fy: Mapper): Record<string, unknown> {
  const out: Record<string, unknown> = { ...entry };
  for (const field of structuredFields) {
    const inner = entry[field];
    if (!isPlainObject(inner)) continue;
    const copy = { ...inner };
    mapField(copy, 'x', fx);
    mapField(copy, 'y', fy);
    out[field] = copy;
  }
  for (const prefix of flatPrefixes) {
    if (isPlainObject(entry[prefix])) continue;
    mapField(out, `${prefix}Left`, fx);
    mapField(out, `${prefix}Top`, fy);
  }
  return out;
}

function mapLayouts(layouts: SavedLayouts, fx: Mapper, fy: Mapper): SavedLayouts {
  const out: SavedLayouts = {};
  // Defined, not assigned: a layout may be named "__proto__".
  for (const [bank, entry] of Object.entries(layouts)) {
    Object.defineProperty(out, bank, { value: isPlainObject(entry) ? mapEntry(entry, fx, fy) : entry, enumerable: true, writable: true, configurable: true });
  }
  return out;
}

export function applyCalibrationToLayouts(layouts: SavedLayouts, calibration: unknown): SavedLayouts {
  const c = normalizeCalibration(calibration);
  if (!isCalibrated(c) || !isPlainObject(layouts)) return layouts;
  return mapLayouts(
    layouts,
    (x) => roundTo(x * c.scaleX + c.offsetX, 0.0001),
    (y) => roundTo(y * c.scaleY + c.offsetY, 0.0001),
  );
}

export function removeCalibrationFromLayouts(layouts: SavedLayouts, calibration: unknown): SavedLayouts {
  const c = normalizeCalibration(calibration);
  if (!isCalibrated(c) || !isPlainObject(layouts)) return layouts;
  return mapLayouts(
    layouts,
    (x) => roundTo((x - c.offsetX) / c.scaleX, 0.0001),
    (y) => roundTo((y - c.offsetY) / c.scaleY, 0.0001),
  );
}

const baseOf = (value: unknown): Calibration | null => {
  if (!isPlainObject(value)) return null;
  const c = normalizeCalibration(value);
  return isCalibrated(c) ? c : null;
};

// Converts layouts based on `source.layoutBase` (as a templates backup carries it) to the base of `setup`.
export function layoutsForProfile(
  source: { layouts: SavedLayouts; layoutBase?: Calibration | null },
  setup: PrinterSetup,
): { layouts: SavedLayouts; changed: boolean } {
  const from = baseOf(source.layoutBase);
  const to = layoutBaseCalibration(setup);
  if ((!from && !to) || (from && to && sameCalibration(from, to))) return { layouts: source.layouts, changed: false };
  let layouts = source.layouts;
  if (from) layouts = applyCalibrationToLayouts(layouts, from);
  if (to) layouts = removeCalibrationFromLayouts(layouts, to);
  return { layouts, changed: true };
}

export interface CalibrationChange {
  setup: PrinterSetup;
  layouts: SavedLayouts;
  layoutsChanged: boolean;
}

const withProfileCalibration = (setup: PrinterSetup, profileId: string, calibration: Calibration): PrinterSetup => ({
  ...setup,
  profiles: setup.profiles.map((p) => (p.id === profileId ? { ...p, calibration } : p)),
});

const hasLayouts = (layouts: SavedLayouts) => isPlainObject(layouts) && Object.keys(layouts).length > 0;

export function setProfileCalibration(
  setup: PrinterSetup,
  profileId: string,
  calibration: unknown,
  layouts: SavedLayouts,
): CalibrationChange {
  // A calibration for a profile that is not in the setup must not create a layout base for it.
  if (!setup.profiles.some((p) => p.id === profileId)) return { setup, layouts, layoutsChanged: false };
  const cal = normalizeCalibration(calibration);
  const next = withProfileCalibration(setup, profileId, cal);
  if (setup.layoutBase || !isCalibrated(cal)) return { setup: next, layouts, layoutsChanged: false };
  // The saved layouts were designed on an uncalibrated printer: keep their print positions.
  return {
    setup: { ...next, layoutBase: { profileId, calibration: cal } },
    layouts: removeCalibrationFromLayouts(layouts, cal),
    layoutsChanged: hasLayouts(layouts),
  };
}

export function resetProfileCalibration(setup: PrinterSetup, profileId: string, layouts: SavedLayouts): CalibrationChange {
  const next = withProfileCalibration(setup, profileId, identityCalibration());
  const base = setup.layoutBase;
  if (!base || base.profileId !== profileId) return { setup: next, layouts, layoutsChanged: false };
  return {
    setup: { ...next, layoutBase: null },
    layouts: applyCalibrationToLayouts(layouts, base.calibration),
    layoutsChanged: true,
  };
}
