import { afterEach, describe, expect, it } from 'vitest';
import { knownPrinterModels, matchKnownPrinter, replaceKnownPrinterModels } from './models';
import {
  defaultProfile,
  listPrinters,
  normalizePrinterSetup,
  printerShortName,
  profileById,
  profileSummary,
  resolvePrinterName,
} from './profiles';
import { installFakeBridge } from '../test/fakeBridge';
import { tEn } from '../test/tEn';
import type { PrinterProfile } from './types';
import { vi } from 'vitest';

describe('matchKnownPrinter', () => {
  it.each([
    ['EPSON L3150 Series', 'centre', 'a4', true],
    ['EPSON_L3150_Series', 'centre', 'a4', true],
    ['epsonl1800', 'side', 'a4', false],
    ['EPSON L130 Series', 'side', 'a4', true],
    ['EPSON_L130_Series', 'side', 'a4', true],
    ['Pantum P2500W', 'front', 'a4', false],
    ['HP Smart Tank 515', 'side', 'cheque', false],
    ['HP_Smart_Tank_580', 'side', 'cheque', false],
    ['EPSON L3210 Series', 'centre', 'a4', false],
    ['Canon G2010 series', 'centre', 'a4', false],
    ['Canon_PIXMA_G3411', 'centre', 'a4', false],
  ])('%s', (name, feedMode, paper, verified) => {
    expect(matchKnownPrinter(name)).toMatchObject({ feedMode, paper, verified });
  });

  it.each(['', 'EPSON L1300', 'EPSON_L1300', 'HP LaserJet M110', 'Canon MG2500'])('"%s" matches nothing', (name) => {
    expect(matchKnownPrinter(name)).toBeNull();
  });

  const builtIn = [...knownPrinterModels];
  afterEach(() => replaceKnownPrinterModels(builtIn));

  it('uses a replaced list in place for every reader', () => {
    const held = knownPrinterModels;
    replaceKnownPrinterModels([{ match: 'brother\\s*hl', feedMode: 'front', paper: 'cheque', verified: true }]);
    expect(held).toHaveLength(1);
    expect(matchKnownPrinter('BROTHER_HL_L2350')).toMatchObject({ feedMode: 'front', verified: true });
    expect(matchKnownPrinter('EPSON L3150')).toBeNull();
  });
});

const p = (over: Partial<PrinterProfile>): PrinterProfile => ({
  id: 'p1', name: '', printerName: '', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false,
  calibration: { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 }, ...over,
});

describe('profile names', () => {
  it.each([
    [{ printerName: 'EPSON L3150 Series' }, 'EPSON L3150'],
    [{ name: 'Office  SERIES ', printerName: 'X' }, 'Office'],
    [{ name: ' series' }, 'Windows default'],
    [{}, 'Windows default'],
  ])('short name of %j is %s', (over, expected) => {
    expect(printerShortName(p(over))).toBe(expected);
  });

  it('short name of no profile is empty', () => expect(printerShortName(null)).toBe(''));

  it.each([
    [null, 'Printer setup required'],
    [p({ name: 'Office', feedMode: 'side' }), 'Office · Side feed (right edge)'],
    [p({ printerName: 'HP', paper: 'cheque', feedMode: 'front' }), 'HP · Front tray (laser) · 178×90'],
    [p({ paper: 'cheque-legacy', feedMode: 'dot' }), 'Windows default printer · Dot matrix (continuous) · 178×90'],
  ])('summary %#', (profile, expected) => {
    expect(profileSummary(profile, tEn)).toBe(expected);
  });
});

describe('setup helpers', () => {
  it('normalises ids, defaults, notice and layout base', () => {
    const s = normalizePrinterSetup({
      version: 7,
      defaultId: 'gone',
      notice: 'legacy_custom',
      layoutBase: { profileId: 'a', calibration: { offsetX: 0 } },
      profiles: [null, { id: 3 }, { id: 'a' }, { id: 'b', migrated: true, calibration: { offsetX: 99 } }],
    });
    expect(s.profiles.map((x) => x.id)).toEqual(['a', 'b']);
    expect(s.profiles[1]).toMatchObject({ migrated: true, calibration: { offsetX: 15 } });
    expect([s.version, s.defaultId, s.notice, s.layoutBase]).toEqual([1, 'a', 'legacy_custom', null]);
    expect(normalizePrinterSetup({ layoutBase: { profileId: 'a', calibration: { scaleX: 1.05 } }, profiles: [] }).layoutBase)
      .toEqual({ profileId: 'a', calibration: { offsetX: 0, offsetY: 0, scaleX: 1.05, scaleY: 1 } });
    expect(normalizePrinterSetup({ profiles: 'x' }).profiles).toEqual([]);
  });

  it('finds the default profile and falls back to it', () => {
    const setup = normalizePrinterSetup({ defaultId: 'b', profiles: [{ id: 'a' }, { id: 'b' }] });
    expect(defaultProfile(setup)?.id).toBe('b');
    expect(profileById(setup, 'a')?.id).toBe('a');
    expect(profileById(setup, 'zzz')?.id).toBe('b');
    expect(defaultProfile(normalizePrinterSetup(null))).toBeNull();
  });

  it('resolves the printer from the profile, else the default in the list', async () => {
    installFakeBridge({ list_printers: () => [{ name: 'Other', isDefault: false }, { name: 'Main', isDefault: true }] });
    expect(await resolvePrinterName(p({ printerName: 'Mine' }))).toBe('Mine');
    expect(await resolvePrinterName(p({}))).toBe('Main');
  });

  it('turns a failing printer list into an empty one', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    installFakeBridge({ list_printers: () => { throw 'ERR_CUPS'; } });
    expect(await listPrinters()).toEqual([]);
    expect(await resolvePrinterName(p({}))).toBe('');
    expect(err).toHaveBeenCalledWith('Printer list error:', 'ERR_CUPS');
  });
});
