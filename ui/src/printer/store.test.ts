import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import { STORED_SETUP_UNREAD, loadPrinterSetup, savePrinterSetup } from './store';
import { emptyPrinterSetup } from './profiles';

const stored = {
  version: 1,
  defaultId: 'p2',
  notice: '',
  layoutBase: null,
  profiles: [
    { id: 'p1', name: 'Office', printerName: 'EPSON_L3150_Series', feedMode: 'centre', paper: 'a4', alwaysDialog: false,
      migrated: false, calibration: { offsetX: 1, offsetY: 0, scaleX: 1, scaleY: 1 } },
    { id: 'p2', name: '', printerName: '', feedMode: 'side', paper: 'cheque', alwaysDialog: false, migrated: false,
      calibration: { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 } },
  ],
};

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

describe('loadPrinterSetup', () => {
  it('returns the stored setup normalised', async () => {
    const settings = { printer_profiles: JSON.stringify({ ...stored, notice: 'other', extra: 1 }) };
    const bridge = installFakeBridge(settingsHandlers(settings));
    expect(await loadPrinterSetup()).toEqual(stored);
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it('on a fresh installation returns the empty setup and stores nothing', async () => {
    const settings: Record<string, string> = {};
    const bridge = installFakeBridge({ ...settingsHandlers(settings), get_cheque_count: () => 0 });
    expect(await loadPrinterSetup()).toEqual(emptyPrinterSetup());
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it.each([
    ['Custom (90mm x 178mm)', 0, 'side', 'cheque-legacy', 'legacy_custom'],
    ['Dot Matrix For Roll Cheque Print', 0, 'dot', 'a4', ''],
    ['Laser (Center Feed)', 0, 'front', 'a4', ''],
    ['', 12, 'centre', 'a4', ''],
    ['Something else', 0, 'centre', 'a4', ''],
  ])('migrates the legacy type "%s" (cheques %i) once', async (printerType, count, feedMode, paper, notice) => {
    const settings: Record<string, string> = { branding_settings: JSON.stringify({ printerType, logo: 'x' }) };
    const bridge = installFakeBridge({ ...settingsHandlers(settings), get_cheque_count: () => count });
    const setup = await loadPrinterSetup();
    expect(setup.profiles).toHaveLength(1);
    const [p] = setup.profiles;
    expect(p).toMatchObject({ name: '', printerName: '', feedMode, paper, alwaysDialog: true, migrated: true });
    expect(p.id).toMatch(/^p[0-9a-z]{12,}$/);
    expect([setup.defaultId, setup.notice]).toEqual([p.id, notice]);
    expect(JSON.parse(settings.printer_profiles)).toEqual(setup);
    // The stored text keeps the fixed field order.
    expect(Object.keys(JSON.parse(settings.printer_profiles))).toEqual(['version', 'defaultId', 'notice', 'layoutBase', 'profiles']);
    // A second start reads what was stored instead of migrating again.
    expect(await loadPrinterSetup()).toEqual(setup);
    expect(bridge.callsOf('save_app_setting')).toHaveLength(1);
  });

  it('treats unreadable JSON as absent and migrates over it', async () => {
    const settings: Record<string, string> = { printer_profiles: '{broken', branding_settings: '{"printerType":"Inkjet (Side Feed)"}' };
    installFakeBridge(settingsHandlers(settings));
    const setup = await loadPrinterSetup();
    expect(setup.profiles[0]).toMatchObject({ feedMode: 'side', paper: 'a4' });
    expect(JSON.parse(settings.printer_profiles).profiles).toHaveLength(1);
    expect(console.error).toHaveBeenCalledWith('Printer profiles unreadable:', expect.anything());
  });

  it('returns the migrated setup when storing it fails', async () => {
    installFakeBridge({
      get_app_setting: ({ key, defaultVal }) => (key === 'branding_settings' ? '{"printerType":"Inkjet (Side Feed)"}' : defaultVal),
      save_app_setting: () => {
        throw 'Database unavailable';
      },
    });
    const setup = await loadPrinterSetup();
    expect(setup.profiles[0]).toMatchObject({ feedMode: 'side', migrated: true });
    expect(console.error).toHaveBeenCalledWith('Printer profile migration could not be saved:', 'Database unavailable');
  });

  it('keeps the stored profiles when reading them fails', async () => {
    const settings: Record<string, string> = {
      printer_profiles: JSON.stringify(stored),
      branding_settings: '{"printerType":"Custom (90mm x 178mm)"}',
    };
    let failRead = true;
    const handlers = settingsHandlers(settings);
    const bridge = installFakeBridge({
      ...handlers,
      get_app_setting: (args) => {
        if (args.key === 'printer_profiles' && failRead) throw 'Database unavailable';
        return handlers.get_app_setting(args);
      },
      get_cheque_count: () => 5,
      log_system_error: () => null,
    });
    const setup = await loadPrinterSetup();
    expect(setup).toEqual(emptyPrinterSetup());
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
    expect(bridge.callsOf('log_system_error')).toEqual([{ message: 'Printer profiles unreadable: Database unavailable' }]);

    // A save built on that empty setup must not replace what is stored, whether the store
    // is still failing or readable again.
    const added = { ...setup, profiles: [{ ...stored.profiles[1], id: 'pnew' }] };
    await expect(savePrinterSetup(added)).rejects.toBe(STORED_SETUP_UNREAD);
    failRead = false;
    await expect(savePrinterSetup(added)).rejects.toBe(STORED_SETUP_UNREAD);
    expect(JSON.parse(settings.printer_profiles)).toEqual(stored);

    // Once a load has read the value, saving works again.
    expect(await loadPrinterSetup()).toEqual(stored);
    await savePrinterSetup({ ...stored, defaultId: 'p1' });
    expect(JSON.parse(settings.printer_profiles).defaultId).toBe('p1');
  });

  it('after a failed read still saves when nothing was stored', async () => {
    const settings: Record<string, string> = {};
    let failRead = true;
    const handlers = settingsHandlers(settings);
    installFakeBridge({
      ...handlers,
      get_app_setting: (args) => {
        if (failRead) throw 'Database unavailable';
        return handlers.get_app_setting(args);
      },
      log_system_error: () => null,
    });
    await loadPrinterSetup();
    failRead = false;
    const saved = await savePrinterSetup({ ...emptyPrinterSetup(), profiles: [stored.profiles[1]] });
    expect(saved.defaultId).toBe('p2');
    expect(JSON.parse(settings.printer_profiles)).toEqual(saved);
  });
});

describe('savePrinterSetup', () => {
  it('stores the normalised setup and passes a failure on', async () => {
    const settings: Record<string, string> = {};
    installFakeBridge({ ...settingsHandlers(settings), get_cheque_count: () => 0 });
    await loadPrinterSetup();
    const saved = await savePrinterSetup({ profiles: [{ id: 'a', feedMode: 'rear', paper: 'letter', alwaysDialog: 'yes' }, { name: 'no id' }] });
    expect(saved.profiles).toEqual([
      { id: 'a', name: '', printerName: '', feedMode: 'centre', paper: 'a4', alwaysDialog: false, migrated: false,
        calibration: { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 } },
    ]);
    expect(settings.printer_profiles).toBe(JSON.stringify(saved));

    installFakeBridge({ save_app_setting: () => { throw 'ERR_DB'; } });
    await expect(savePrinterSetup(saved)).rejects.toBe('ERR_DB');
  });
});
