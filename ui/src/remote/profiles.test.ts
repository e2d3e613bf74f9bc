import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';

type Handler = (args: Record<string, unknown>) => unknown;

const banksDoc = (version: number, banks: Record<string, unknown>) => ({ schemaVersion: 1, version, banks });
const printersDoc = (version: number, printers: unknown[]) => ({ schemaVersion: 1, version, printers });
// The fake back end accepts exactly the signature "good-<kind>".
const signed = (kind: string, doc: unknown, sig = `good-${kind}`) => ({ body: JSON.stringify(doc), sig });
const stored = (kind: string, doc: unknown, sig?: string) => JSON.stringify(signed(kind, doc, sig));

const TEN_AM = Date.UTC(2026, 11, 19, 10, 0, 0);
const WEEK = 7 * 24 * 60 * 60 * 1000;

interface World {
  settings: Record<string, string>;
  banksWithCheques: string[];
  downloads: Record<string, () => unknown>;
  failWrites: Set<string>;
}

let world: World;

// A fresh page: new module state, new tables, a fake back end over an in-memory settings table.
async function startPage(extra: Record<string, Handler> = {}) {
  vi.resetModules();
  const settings = settingsHandlers(world.settings);
  const bridge = installFakeBridge({
    ...settings,
    save_app_setting: (args) => {
      if (world.failWrites.has(args.key as string)) throw 'database is locked';
      return settings.save_app_setting(args);
    },
    verify_remote_profiles: ({ kind, sig }) => sig === `good-${kind}`,
    get_history_banks: () => world.banksWithCheques,
    fetch_remote_profiles: ({ kind }) => {
      const download = world.downloads[kind as string];
      if (!download) throw 'error sending request for url';
      return download();
    },
    log_system_error: () => null,
    ...extra,
  });
  const profiles = await import('./profiles');
  const { builtInLayouts } = await import('../cheque/layouts');
  const { bankList } = await import('../cheque/banks');
  const { knownPrinterModels } = await import('../printer/models');
  await profiles.loadRemoteProfiles();
  const logged = () => bridge.callsOf('log_system_error').map((a) => a.message);
  const state = () => JSON.parse(world.settings.remote_bank_state ?? 'null');
  const pins = () => JSON.parse(world.settings.bank_defaults_in_use ?? 'null');
  return { ...profiles, builtInLayouts, bankList, knownPrinterModels, bridge, logged, state, pins };
}

beforeEach(() => {
  world = { settings: {}, banksWithCheques: [], downloads: {}, failWrites: new Set() };
});

describe('start-up load', () => {
  it('lays applied updates and pins over the built-in layouts and drops what fails the rules', async () => {
    world.settings.remote_bank_profiles = stored('banks', banksDoc(4, { HNB: { dateLeft: 125 } }));
    world.settings.remote_bank_state = JSON.stringify({
      applied: {
        HNB: { version: 4, values: { dateLeft: 125 }, previous: null, previousInUse: null },
        BOC: { version: 4, values: { fontSize: 31 }, previous: null, previousInUse: null },
      },
      undone: { NDB: 3, NTB: 'x' },
      snooze: { version: 4, until: 'soon' },
    });
    world.settings.bank_defaults_in_use = JSON.stringify({ HNB: { payTop: 22 }, NDB: { logoImage: 'x' }, NTB: 7 });
    const page = await startPage();
    expect(page.builtInLayouts.HNB).toMatchObject({ dateLeft: 125, payTop: 22, cutLeft: 120 });
    expect(page.builtInLayouts.BOC.fontSize).toBe(13);
    expect(page.builtInLayouts.NDB).not.toHaveProperty('logoImage');
    expect(page.appliedBankUpdates()).toEqual([{ bank: 'HNB', version: 4 }]);
  });

  it('does not use a stored copy that fails verification, and logs it', async () => {
    world.settings.remote_bank_profiles = stored('banks', banksDoc(4, { HNB: { dateLeft: 125 } }), 'forged');
    world.settings.remote_printer_profiles = stored('printers', printersDoc(3, [{ pattern: 'brother', feedMode: 'front', paper: 'a4' }]), 'good-banks');
    world.banksWithCheques = ['HNB'];
    const page = await startPage();
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM)).toEqual([]);
    expect(page.knownPrinterModels).toHaveLength(7);
    expect(page.logged().sort()).toEqual([
      'Remote banks profiles: stored copy has no valid signature - not used.',
      'Remote printers profiles: stored copy has no valid signature - not used.',
    ]);
  });

  it('replaces the known printers with a stored document newer than the built-in list', async () => {
    world.settings.remote_printer_profiles = stored('printers', printersDoc(2, [{ pattern: 'brother\\s*dcp', feedMode: 'front', paper: 'a4', verified: true }]));
    const page = await startPage();
    expect(page.knownPrinterModels.map((m) => [m.match.test('BROTHER DCP-T420'), m.feedMode, m.verified])).toEqual([[true, 'front', true]]);
  });

  it('answers null for a stored value that is not a signed copy', async () => {
    world.settings.remote_bank_profiles = '{"body": 1, "sig": "good-banks"}';
    world.settings.remote_printer_profiles = 'not json';
    const page = await startPage();
    expect(await page.loadStoredRemoteProfiles('banks')).toBeNull();
    expect(await page.loadStoredRemoteProfiles('printers')).toBeNull();
    expect(page.logged()).toEqual([]);
  });
});

describe('bank defaults in use', () => {
  it('pins a bank with cheques and no saved layout, and drops the pin once it has one', async () => {
    world.banksWithCheques = ['HNB', 'BOC', 'Unknown Bank'];
    const page = await startPage();
    await page.recordBankDefaultsInUse({ BOC: { dateLeft: 100 } });
    expect(Object.keys(page.pins())).toEqual(['HNB']);
    expect(page.pins().HNB).toMatchObject({ dateLeft: 119.5, cutLeft: 120, chequeFont: 'Inter' });

    const again = await startPage();
    await again.recordBankDefaultsInUse({ HNB: { dateLeft: 100 }, BOC: { dateLeft: 100 } });
    expect(again.pins()).toEqual({});
  });

  it('logs a pin that cannot be stored', async () => {
    world.banksWithCheques = ['HNB'];
    world.failWrites.add('bank_defaults_in_use');
    const page = await startPage();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await page.recordBankDefaultsInUse({});
    expect(page.logged()).toEqual(['Bank defaults in use could not be recorded: database is locked']);
  });
});

describe('apply, undo, pin and snooze', () => {
  const hnbUpdate = (version: number, dateLeft: number) => stored('banks', banksDoc(version, { HNB: { dateLeft, verified: true } }));

  async function pinnedHnbWith(version: number, dateLeft: number) {
    world.banksWithCheques = ['HNB'];
    world.settings.remote_bank_profiles = hnbUpdate(version, dateLeft);
    const page = await startPage();
    await page.recordBankDefaultsInUse({});
    return page;
  }

  it('applies an update to a pinned bank, and undo restores the earlier pin', async () => {
    const page = await pinnedHnbWith(2, 125);
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM)).toEqual([{ bank: 'HNB', version: 2, isNew: false }]);

    expect(await page.applyBankUpdate('HNB')).toBe(true);
    expect(page.builtInLayouts.HNB.dateLeft).toBe(125);
    expect(page.pins().HNB.dateLeft).toBe(125);
    expect(page.state().applied.HNB).toMatchObject({ version: 2, values: { dateLeft: 125 }, previous: null, previousInUse: { dateLeft: 119.5 } });
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM)).toEqual([]);

    expect(await page.undoBankUpdate('HNB')).toBe(true);
    expect(page.builtInLayouts.HNB.dateLeft).toBe(119.5);
    expect(page.pins().HNB.dateLeft).toBe(119.5);
    expect(page.state()).toMatchObject({ applied: {}, undone: { HNB: 2 } });
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM)).toEqual([]);
    expect(await page.undoBankUpdate('HNB')).toBe(false);

    // A restart keeps what was stored; a newer document is offered again.
    world.settings.remote_bank_profiles = hnbUpdate(3, 126);
    const later = await startPage();
    expect(later.builtInLayouts.HNB.dateLeft).toBe(119.5);
    expect(later.bankUpdatesToOffer({}, ['HNB'], TEN_AM)).toEqual([{ bank: 'HNB', version: 3, isNew: false }]);
  });

  it('steps back one version at a time', async () => {
    const page = await pinnedHnbWith(2, 125);
    await page.applyBankUpdate('HNB');
    world.settings.remote_bank_profiles = hnbUpdate(3, 126);
    const later = await startPage();
    expect(later.builtInLayouts.HNB.dateLeft).toBe(125);
    await later.applyBankUpdate('HNB');
    expect([later.builtInLayouts.HNB.dateLeft, later.pins().HNB.dateLeft]).toEqual([126, 126]);
    await later.undoBankUpdate('HNB');
    expect([later.builtInLayouts.HNB.dateLeft, later.pins().HNB.dateLeft]).toEqual([125, 125]);
    expect(later.appliedBankUpdates()).toEqual([{ bank: 'HNB', version: 2 }]);
  });

  it('hides the offer after "Not now" at 10:00 until 10:00 seven days later, unless a newer document arrives', async () => {
    const page = await pinnedHnbWith(2, 125);
    await page.snoozeBankUpdates(TEN_AM);
    expect(page.state().snooze).toEqual({ version: 2, until: TEN_AM + WEEK });
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM + WEEK - 1)).toEqual([]);
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM + WEEK)).toHaveLength(1);

    world.downloads.banks = () => signed('banks', banksDoc(3, { HNB: { dateLeft: 126 } }));
    expect((await page.fetchRemoteProfiles()).banks).toBe(3);
    expect(page.bankUpdatesToOffer({}, ['HNB'], TEN_AM + 1)).toEqual([{ bank: 'HNB', version: 3, isNew: false }]);
  });

  it('never offers a bank that has a saved layout or no cheques, nor one whose values are already in force', async () => {
    world.settings.remote_bank_profiles = stored('banks', banksDoc(2, { HNB: { dateLeft: 125 }, BOC: { dateLeft: 120 }, NDB: { dateLeft: 99 } }));
    const page = await startPage();
    expect(page.pendingBankUpdates({ HNB: {} }).map((u) => u.bank)).toEqual(['NDB']);
    expect(page.bankUpdatesToOffer({ HNB: {} }, ['HNB', 'BOC'], TEN_AM)).toEqual([]);
  });

  it('adds a bank the catalogue does not know, and takes it away again on undo', async () => {
    world.settings.remote_bank_profiles = stored('banks', banksDoc(2, { 'Nations Trust': { payTop: 30 } }));
    const page = await startPage();
    expect(page.pendingBankUpdates({})).toEqual([{ bank: 'Nations Trust', version: 2, isNew: true }]);
    await page.applyBankUpdate('Nations Trust');
    expect(page.bankList.at(-1)).toBe('Nations Trust');
    expect(page.builtInLayouts['Nations Trust']).toMatchObject({ payTop: 30, dateLeft: 120 });
    await page.undoBankUpdate('Nations Trust');
    expect(page.bankList).not.toContain('Nations Trust');
    expect(page.builtInLayouts).not.toHaveProperty('Nations Trust');
    expect(await page.applyBankUpdate('Not In The Document')).toBe(false);
  });

  it.each([
    ['the state', 'remote_bank_state'],
    ['the pins', 'bank_defaults_in_use'],
  ])('changes nothing when %s cannot be stored', async (_label, key) => {
    const page = await pinnedHnbWith(2, 125);
    const before = { ...world.settings };
    world.failWrites.add(key);
    await expect(page.applyBankUpdate('HNB')).rejects.toBe('database is locked');
    expect(page.builtInLayouts.HNB.dateLeft).toBe(119.5);
    expect(page.appliedBankUpdates()).toEqual([]);
    expect(world.settings.bank_defaults_in_use).toBe(before.bank_defaults_in_use);
    expect(JSON.parse(world.settings.remote_bank_state ?? '{"applied":{}}').applied).toEqual({});

    world.failWrites.clear();
    await page.applyBankUpdate('HNB');
    world.failWrites.add(key);
    await expect(page.undoBankUpdate('HNB')).rejects.toBe('database is locked');
    expect(page.builtInLayouts.HNB.dateLeft).toBe(125);
    expect(page.state().applied.HNB.version).toBe(2);
    expect(page.pins().HNB.dateLeft).toBe(125);
  });

  it('tells subscribers when the tables change', async () => {
    const page = await pinnedHnbWith(2, 125);
    const heard = vi.fn();
    const stop = page.subscribeRemoteProfiles(heard);
    const version = page.remoteProfilesVersion();
    await page.applyBankUpdate('HNB');
    expect(heard).toHaveBeenCalled();
    expect(page.remoteProfilesVersion()).toBeGreaterThan(version);
    stop();
  });
});

describe('fetchRemoteProfiles', () => {
  it('stores only a version above the stored one and above 1; printers wait for the next start', async () => {
    world.settings.remote_bank_profiles = stored('banks', banksDoc(5, { HNB: { dateLeft: 125 } }));
    world.downloads.banks = () => signed('banks', banksDoc(5, { HNB: { dateLeft: 126 } }));
    world.downloads.printers = () => signed('printers', printersDoc(1, [{ pattern: 'brother', feedMode: 'front', paper: 'a4' }]));
    const page = await startPage();
    expect(await page.fetchRemoteProfiles()).toEqual({ banks: null, printers: null });
    expect(world.settings).not.toHaveProperty('remote_printer_profiles');

    world.downloads.banks = () => signed('banks', banksDoc(6, { HNB: { dateLeft: 127 } }));
    world.downloads.printers = () => signed('printers', printersDoc(2, [{ pattern: 'brother', feedMode: 'front', paper: 'a4' }]));
    expect(await page.fetchRemoteProfiles()).toEqual({ banks: 6, printers: 2 });
    expect(JSON.parse(world.settings.remote_bank_profiles)).toEqual(signed('banks', banksDoc(6, { HNB: { dateLeft: 127 } })));
    expect(page.pendingBankUpdates({})).toEqual([{ bank: 'HNB', version: 6, isNew: false }]);
    expect(page.knownPrinterModels).toHaveLength(7);
    expect((await startPage()).knownPrinterModels).toHaveLength(1);
  });

  it('logs signature failures and invalid documents, and stays quiet about the network', async () => {
    world.downloads.banks = () => {
      throw 'invalid signature';
    };
    world.downloads.printers = () => signed('printers', printersDoc(2, [{ pattern: '(', feedMode: 'front', paper: 'a4' }]));
    const page = await startPage();
    expect(await page.fetchRemoteProfiles()).toEqual({ banks: null, printers: null });
    expect(page.logged()).toEqual(['Remote banks profiles ignored: invalid signature.', 'Remote printers profiles ignored: invalid file.']);

    world.downloads = { banks: () => Promise.reject('HTTP 404') };
    const quiet = await startPage();
    await quiet.fetchRemoteProfiles();
    expect(quiet.logged()).toEqual([]);
  });
});
