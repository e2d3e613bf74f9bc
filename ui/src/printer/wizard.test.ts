import { describe, expect, it } from 'vitest';
import { buildSavedProfile, initialWorkingCopy, needsReplaceQuestion, preselectedPrinter, withFeedMode, withPaper, withPrinter } from './wizard';
import type { PrinterProfile } from './types';

const cal = { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 };
const identity = { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 };
const existing = (over: Partial<PrinterProfile> = {}): PrinterProfile => ({
  id: 'pold', name: 'Office', printerName: 'EPSON_L3150_Series', feedMode: 'centre', paper: 'a4', alwaysDialog: true,
  migrated: false, calibration: cal, ...over,
});

describe('working copy', () => {
  it('starts a new profile on centre feed and A4; a migrated one with the dialog off', () => {
    expect(initialWorkingCopy(null)).toEqual({
      id: '', name: '', printerName: '', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false,
    });
    expect(initialWorkingCopy(existing())).toMatchObject({ alwaysDialog: true, migrated: false });
    expect(initialWorkingCopy(existing({ migrated: true }))).toMatchObject({ alwaysDialog: false, migrated: false });
  });

  it('takes a known model’s settings with the printer, under either name form', () => {
    const copy = initialWorkingCopy(null);
    expect(withPrinter(copy, 'HP_Smart_Tank_515')).toMatchObject({ printerName: 'HP_Smart_Tank_515', feedMode: 'side', paper: 'cheque' });
    expect(withPrinter({ ...copy, feedMode: 'front' }, 'Unknown Laser')).toMatchObject({ feedMode: 'front', paper: 'a4' });
    expect(preselectedPrinter([{ name: 'A', isDefault: false }, { name: 'B', isDefault: true }])).toBe('B');
    expect(preselectedPrinter([{ name: 'A', isDefault: false }])).toBe('A');
    expect(preselectedPrinter([])).toBe('');
  });

  it('sets A4 with the dot feed and refuses the cheque paper there', () => {
    const onCheque = withPaper(initialWorkingCopy(null), 'cheque');
    expect(onCheque.paper).toBe('cheque');
    const dot = withFeedMode(onCheque, 'dot');
    expect(dot.paper).toBe('a4');
    expect(withPaper(dot, 'cheque').paper).toBe('a4');
    expect(withFeedMode(onCheque, 'front').paper).toBe('cheque');
    const legacy = withFeedMode(initialWorkingCopy(existing({ paper: 'cheque-legacy' })), 'side');
    expect(legacy.paper).toBe('cheque-legacy');
  });
});

describe('saving', () => {
  it.each([
    ['only the name changed keeps the calibration', existing(), { name: '  Desk  ' }, 'inPlace', 'pold', cal],
    ['a changed feed resets it', existing(), { feedMode: 'side' }, 'inPlace', 'pold', identity],
    ['a changed paper resets it', existing(), { paper: 'cheque' }, 'inPlace', 'pold', identity],
    ['a replaced printer resets it', existing(), { printerName: 'Other' }, 'inPlace', 'pold', identity],
    ['a profile without printer keeps it', existing({ printerName: '' }), { printerName: 'Now one' }, 'inPlace', 'pold', cal],
    ['saved as new: new id, identity', existing(), { printerName: 'Other' }, 'asNew', null, identity],
  ] as const)('%s', (_label, old, change, mode, id, calibration) => {
    const saved = buildSavedProfile(old, { ...initialWorkingCopy(old), ...change }, mode);
    expect(saved.calibration).toEqual(calibration);
    if (id) expect(saved.id).toBe(id);
    else expect(saved.id).not.toBe(old.id);
    expect(saved.migrated).toBe(false);
  });

  it('trims the name and gives a new profile a fresh id', () => {
    const saved = buildSavedProfile(null, { ...initialWorkingCopy(null), name: ' Main ', printerName: 'X' }, 'inPlace');
    expect(saved).toMatchObject({ name: 'Main', printerName: 'X', migrated: false, calibration: identity });
    expect(saved.id).toMatch(/^p[0-9a-z]{12,}$/);
  });

  it.each([
    ['a new profile', null, 'X', false],
    ['the same printer', existing(), 'EPSON_L3150_Series', false],
    ['another printer', existing(), 'Other', true],
    ['a migrated profile', existing({ migrated: true, printerName: '' }), 'Other', false],
    ['a profile without printer', existing({ printerName: '' }), 'Other', true],
  ])('asks to replace for %s: %s', (_label, old, printerName, expected) => {
    expect(needsReplaceQuestion(old, { ...initialWorkingCopy(old), printerName })).toBe(expected);
  });
});
