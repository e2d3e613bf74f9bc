import { describe, expect, it } from 'vitest';
import {
  applyCalibrationToLayouts,
  layoutsForProfile,
  removeCalibrationFromLayouts,
  resetProfileCalibration,
  setProfileCalibration,
} from './layouts';
import { emptyPrinterSetup } from './profiles';
import type { Calibration, PrinterProfile, PrinterSetup } from './types';

const identity: Calibration = { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 };
const prof = (id: string): PrinterProfile => ({
  id, name: '', printerName: '', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false, calibration: identity,
});
const setupOf = (...ids: string[]): PrinterSetup => ({ ...emptyPrinterSetup(), defaultId: ids[0], profiles: ids.map(prof) });

const layouts = () => ({
  'Bank Flat': { dateLeft: 120, dateTop: '8', payLeft: 20, payTop: 25, payFontSize: 12, sigLeft: 'x' },
  'Bank Structured': {
    date: { x: 130, y: 7.5, width: 40 },
    payee: { x: '18.25', y: 24, fontSize: 11 },
    seal: [1, 2],
    payLeft: 5,
  },
  'Not an object': 'keep',
});

describe('applying and removing a calibration', () => {
  const cal: Calibration = { offsetX: -1.5, offsetY: 0.75, scaleX: 0.9928, scaleY: 1.01 };

  it('moves positions only, reading numeric texts as numbers', () => {
    const out = applyCalibrationToLayouts(layouts(), cal) as ReturnType<typeof layouts>;
    expect(out['Bank Flat']).toEqual({
      dateLeft: 117.636, dateTop: 8.83, payLeft: 18.356, payTop: 26, payFontSize: 12, sigLeft: 'x',
    });
    expect(out['Bank Structured'].date).toEqual({ x: 127.564, y: 8.325, width: 40 });
    expect(out['Bank Structured'].payee).toEqual({ x: 16.6186, y: 24.99, fontSize: 11 });
    expect(out['Bank Structured'].seal).toEqual([1, 2]);
    expect(out['Not an object']).toBe('keep');
    // A flat prefix next to its structured object stays: `date` is an object, `payLeft` is flat.
    expect(out['Bank Structured'].payLeft).toBe(3.4640);
  });

  it('round-trips to the stored positions', () => {
    const back = removeCalibrationFromLayouts(applyCalibrationToLayouts(layouts(), cal), cal) as ReturnType<typeof layouts>;
    expect(back['Bank Flat'].dateLeft).toBeCloseTo(120, 3);
    expect(back['Bank Flat'].dateTop).toBeCloseTo(8, 3);
    expect(back['Bank Structured'].payee.x).toBeCloseTo(18.25, 3);
    expect(back['Bank Structured'].date.y).toBeCloseTo(7.5, 3);
  });

  it('returns the same object for the identity', () => {
    const l = layouts();
    expect(applyCalibrationToLayouts(l, identity)).toBe(l);
    expect(removeCalibrationFromLayouts(l, { offsetX: 0.001 })).toBe(l);
  });
});

describe('profile calibration and the layout base', () => {
  const shift: Calibration = { offsetX: -1.5, offsetY: 0, scaleX: 1, scaleY: 1 };
  const two = () => ({ A: { dateLeft: 120, dateTop: 8 }, B: { date: { x: 100, y: 5 } } });

  it('re-bases on the first calibration, leaves later ones alone and undoes it on reset', () => {
    const first = setProfileCalibration(setupOf('p1', 'p2'), 'p1', shift, two());
    expect(first.layoutsChanged).toBe(true);
    expect(first.layouts.A).toEqual({ dateLeft: 121.5, dateTop: 8 });
    expect(first.setup.layoutBase).toEqual({ profileId: 'p1', calibration: shift });
    expect(first.setup.profiles[0].calibration).toEqual(shift);

    const second = setProfileCalibration(first.setup, 'p2', { offsetX: 2 }, first.layouts);
    expect(second.layoutsChanged).toBe(false);
    expect(second.layouts).toBe(first.layouts);
    expect(second.setup.layoutBase).toEqual(first.setup.layoutBase);

    const resetOther = resetProfileCalibration(second.setup, 'p2', second.layouts);
    expect(resetOther.layoutsChanged).toBe(false);
    expect(resetOther.setup.layoutBase).not.toBeNull();

    const reset = resetProfileCalibration(resetOther.setup, 'p1', resetOther.layouts);
    expect(reset.layoutsChanged).toBe(true);
    expect(reset.layouts).toEqual(two());
    expect(reset.setup.layoutBase).toBeNull();
    expect(reset.setup.profiles.map((p) => p.calibration)).toEqual([identity, identity]);
  });

  it('sets no base for an identity calibration', () => {
    const out = setProfileCalibration(setupOf('p1'), 'p1', { offsetX: 0.001 }, two());
    expect([out.layoutsChanged, out.setup.layoutBase]).toEqual([false, null]);
  });

  it('reports no layout change when there are no saved layouts', () => {
    const out = setProfileCalibration(setupOf('p1'), 'p1', shift, {});
    expect(out.layoutsChanged).toBe(false);
    expect(out.setup.layoutBase?.profileId).toBe('p1');
  });

  it('changes nothing for a profile id that is not in the setup', () => {
    const setup = setupOf('p1');
    const l = two();
    const out = setProfileCalibration(setup, 'gone', shift, l);
    expect(out).toEqual({ setup, layouts: l, layoutsChanged: false });
    expect(out.setup.layoutBase).toBeNull();
  });
});

describe('layoutsForProfile', () => {
  const base: Calibration = { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 };
  const withBase = (c: Calibration | null): PrinterSetup => ({ ...setupOf('p1'), layoutBase: c && { profileId: 'p1', calibration: c } });
  const src = { A: { dateLeft: 120, dateTop: 8 } };

  it.each([
    ['no base on either side', null, null, src.A, false],
    ['the same base', base, base, src.A, false],
    ['an uncalibrated source base counts as none', identity, null, src.A, false],
    ['from no base to a base', null, base, { dateLeft: 121.5, dateTop: 7 }, true],
    ['from a base to none', base, null, { dateLeft: 118.5, dateTop: 9 }, true],
    ['between two bases', base, { ...base, offsetX: 1 }, { dateLeft: 117.5, dateTop: 8 }, true],
  ])('%s', (_label, from, to, expectedA, changed) => {
    const out = layoutsForProfile({ layouts: src, layoutBase: from }, withBase(to));
    expect(out.changed).toBe(changed);
    expect(out.layouts.A).toEqual(expectedA);
    if (!changed) expect(out.layouts).toBe(src);
  });
});
