// Calibration: the printer's own offset and scale, corrected on the page.
import type { Calibration, PrinterProfile, PrinterSetup, Translate } from './types';
import { CROSS_A, CROSS_B, OFFSET_LIMIT_MM, SCALE_MAX, SCALE_MIN, isPlainObject } from './types';

export const identityCalibration = (): Calibration => ({ offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 });

// Nearest multiple of step, halves upwards, written with four decimals and read back, so that
// stored values carry no binary noise.
export function roundTo(v: number, step: number): number {
  const r = Number((Math.floor(v / step + 0.5) * step).toFixed(4));
  return Number.isNaN(r) || Object.is(r, -0) ? 0 : r;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function normalizeCalibration(value: unknown): Calibration {
  if (!isPlainObject(value)) return identityCalibration();
  const offset = (v: unknown) => (finite(v) ? roundTo(clamp(v, -OFFSET_LIMIT_MM, OFFSET_LIMIT_MM), 0.01) : 0);
  const scale = (v: unknown) => (finite(v) ? roundTo(clamp(v, SCALE_MIN, SCALE_MAX), 0.0001) : 1);
  return {
    offsetX: offset(value.offsetX),
    offsetY: offset(value.offsetY),
    scaleX: scale(value.scaleX),
    scaleY: scale(value.scaleY),
  };
}

export function profileCalibration(profile: { calibration?: unknown } | null | undefined): Calibration {
  return normalizeCalibration(profile?.calibration);
}

export function sameCalibration(a: Calibration, b: Calibration): boolean {
  return a.offsetX === b.offsetX && a.offsetY === b.offsetY && a.scaleX === b.scaleX && a.scaleY === b.scaleY;
}

// Takes a calibration (it has an offsetX field) or a profile (its calibration is read).
export function isCalibrated(value: Calibration | Partial<PrinterProfile> | null | undefined): boolean {
  const cal =
    isPlainObject(value) && 'offsetX' in value
      ? normalizeCalibration(value)
      : profileCalibration(value as { calibration?: unknown } | null | undefined);
  return !sameCalibration(cal, identityCalibration());
}

export function layoutBaseCalibration(setup: Pick<PrinterSetup, 'layoutBase'> | null | undefined): Calibration | null {
  const base = setup?.layoutBase;
  if (!base) return null;
  const cal = normalizeCalibration(base.calibration);
  return isCalibrated(cal) ? cal : null;
}

export interface Measurement {
  aLeft?: unknown;
  aTop?: unknown;
  bLeft?: unknown;
  bTop?: unknown;
}

const measured = (v: unknown): number => {
  if (v === null || v === undefined || (typeof v === 'string' && v.trim() === '')) return NaN;
  return Number(v);
};

// The calibration that cancels what the ruler found on an uncalibrated calibration sheet.
export function calibrationFromMeasurement(m: Measurement): Calibration | null {
  const aLeft = measured(m.aLeft);
  const aTop = measured(m.aTop);
  if (!Number.isFinite(aLeft) || !Number.isFinite(aTop)) return null;
  const bLeft = measured(m.bLeft);
  const bTop = measured(m.bTop);
  let sx = 1;
  let sy = 1;
  if (Number.isFinite(bLeft) && Number.isFinite(bTop)) {
    sx = (bLeft - aLeft) / (CROSS_B.x - CROSS_A.x);
    sy = (bTop - aTop) / (CROSS_B.y - CROSS_A.y);
    if (!(sx > 0) || !(sy > 0)) return null;
  }
  // The printer puts a point meant at u at sx * u + o.
  const ox = aLeft - sx * CROSS_A.x;
  const oy = aTop - sy * CROSS_A.y;
  return normalizeCalibration({ offsetX: -ox / sx, offsetY: -oy / sy, scaleX: 1 / sx, scaleY: 1 / sy });
}

const mm = (v: number) => String(roundTo(Math.abs(v), 0.1));
const percent = (scale: number) => (scale * 100).toFixed(1);

export function describeCalibration(calibration: unknown, t: Translate): string {
  const c = normalizeCalibration(calibration);
  const parts: string[] = [];
  if (c.offsetX !== 0) parts.push(t(c.offsetX < 0 ? 'calibMmLeft' : 'calibMmRight', { n: mm(c.offsetX) }));
  if (c.offsetY !== 0) parts.push(t(c.offsetY < 0 ? 'calibMmUp' : 'calibMmDown', { n: mm(c.offsetY) }));
  if (c.scaleX !== 1 || c.scaleY !== 1) {
    const n = c.scaleX === c.scaleY ? percent(c.scaleX) : `${percent(c.scaleX)} × ${percent(c.scaleY)}`;
    parts.push(t('calibSize', { n }));
  }
  return parts.join(' · ');
}
