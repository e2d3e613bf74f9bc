import { describe, expect, it } from 'vitest';
import {
  calibrationFromMeasurement,
  describeCalibration,
  isCalibrated,
  normalizeCalibration,
  roundTo,
} from './calibration';
import { tEn } from '../test/tEn';

describe('normalizeCalibration', () => {
  it.each([
    ['not an object', 'x', { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }],
    ['missing and non-numeric fields take the identity', { offsetX: '2', scaleY: null }, { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }],
    ['offsets clamp to 15 mm', { offsetX: 20, offsetY: -16 }, { offsetX: 15, offsetY: -15, scaleX: 1, scaleY: 1 }],
    ['scales clamp to 0.9..1.1', { scaleX: 1.2, scaleY: 0.5 }, { offsetX: 0, offsetY: 0, scaleX: 1.1, scaleY: 0.9 }],
    ['rounding to 0.01 mm and 0.0001', { offsetX: 1.006, offsetY: -0, scaleX: 0.98765 }, { offsetX: 1.01, offsetY: 0, scaleX: 0.9877, scaleY: 1 }],
    ['infinite values take the identity', { offsetX: Infinity, scaleX: NaN }, { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }],
  ])('%s', (_label, value, expected) => {
    const c = normalizeCalibration(value);
    expect(c).toEqual(expected);
    expect(Object.is(c.offsetY, -0)).toBe(false);
  });

  it('rounds halves upwards', () => {
    expect([roundTo(0.125, 0.01), roundTo(-0.125, 0.01), roundTo(2.5, 1), roundTo(-2.5, 1)]).toEqual([0.13, -0.12, 3, -2]);
  });
});

describe('isCalibrated', () => {
  it.each([
    [{ offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }, false],
    [{ offsetX: 0.001, offsetY: 0, scaleX: 1, scaleY: 1 }, false],
    [{ offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1.0001 }, true],
    [{ calibration: { offsetX: -1 } }, true],
    [{ calibration: null }, false],
    [null, false],
  ])('%j → %s', (value, expected) => {
    expect(isCalibrated(value as never)).toBe(expected);
  });
});

describe('calibrationFromMeasurement', () => {
  it.each([
    ['A only', { aLeft: 21.5, aTop: 19 }, { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 }],
    ['A and B', { aLeft: 21, aTop: 20.5, bLeft: 160, bTop: 70.5 }, { offsetX: -0.85, offsetY: -0.5, scaleX: 0.9928, scaleY: 1 }],
    ['numeric texts', { aLeft: '21.5', aTop: '19', bLeft: '', bTop: '' }, { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 }],
    ['exactly on target', { aLeft: 20, aTop: 20 }, { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }],
    ['a large offset is clamped', { aLeft: 40, aTop: 20 }, { offsetX: -15, offsetY: 0, scaleX: 1, scaleY: 1 }],
    ['B measured on one axis only is ignored', { aLeft: 21.5, aTop: 19, bLeft: 150 }, { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 }],
  ])('%s', (_label, m, expected) => {
    expect(calibrationFromMeasurement(m)).toEqual(expected);
  });

  it.each([
    ['empty A', { aLeft: '', aTop: 20 }],
    ['missing A', { aTop: 20 }],
    ['not a number', { aLeft: 'abc', aTop: 20 }],
    ['B left of A', { aLeft: 20, aTop: 20, bLeft: 18, bTop: 70 }],
    ['B above A', { aLeft: 20, aTop: 20, bLeft: 158, bTop: 20 }],
  ])('%s gives no calibration', (_label, m) => {
    expect(calibrationFromMeasurement(m)).toBeNull();
  });

  it('corrects what the printer did to both crosses', () => {
    // A printer that scales by 1.01 / 0.99 and shifts by (2, -1) ...
    const print = (u: number, v: number) => [1.01 * u + 2, 0.99 * v - 1];
    const [aLeft, aTop] = print(20, 20);
    const [bLeft, bTop] = print(158, 70);
    const c = calibrationFromMeasurement({ aLeft, aTop, bLeft, bTop })!;
    // ... prints the calibrated crosses back on target.
    for (const [u, v] of [[20, 20], [158, 70]]) {
      const [x, y] = print(u * c.scaleX + c.offsetX, v * c.scaleY + c.offsetY);
      expect(x).toBeCloseTo(u, 1);
      expect(y).toBeCloseTo(v, 1);
    }
  });
});

describe('describeCalibration', () => {
  it.each([
    [{ offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }, ''],
    [{ offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 }, '1.5 mm left · 1 mm down'],
    [{ offsetX: 2, offsetY: -0.25, scaleX: 1, scaleY: 1 }, '2 mm right · 0.3 mm up'],
    [{ offsetX: 0, offsetY: 0, scaleX: 0.9928, scaleY: 1 }, 'size 99.3 × 100.0 %'],
    [{ offsetX: 15, offsetY: 0, scaleX: 1.02, scaleY: 1.02 }, '15 mm right · size 102.0 %'],
  ])('%j → "%s"', (c, expected) => {
    expect(describeCalibration(c, tEn)).toBe(expected);
  });
});
