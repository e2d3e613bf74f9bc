import { describe, expect, it, vi } from 'vitest';
import { normalizeBackupBankNames } from '../cheque/banks';
import { parseBackupJson } from './backupFiles';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import type { PrinterSetup } from '../printer';
import { ChequeNumbersNotStoredError, checkedTemplates, DamagedBackupError, MISSING_RECORDS, restoreDatabase, restoreTemplates } from './restore';

const register = (extra: Record<string, (args: Record<string, unknown>) => unknown> = {}, settings: Record<string, string> = {}) =>
  installFakeBridge({
    ...settingsHandlers(settings),
    get_saved_payees: () => ['Kamal', 'Added Later'],
    get_deleted_payees: () => ['Old Name'],
    get_vouchers: () => ({ 1: { vchNo: 'V-1 now' }, 9: { vchNo: 'V-9 after the backup' } }),
    restore_cheques: () => ({ inserted: 2, updated: 1, skippedDuplicates: 0, skippedInvalid: 0 }),
    restore_payees_vouchers: () => null,
    migrate_bank_names_cmd: () => ({}),
    ...extra,
  });

describe('database restore', () => {
  it('restores cheques, payees and vouchers in one call, keeping what was made after the backup', async () => {
    const settings: Record<string, string> = {};
    const bridge = register({}, settings);
    const records = [{ id: 1, payee: ' Nimal ' }, { id: 2, payee: 'kamal' }];
    const result = await restoreDatabase(
      {
        records,
        savedPayees: ['Silva', { name: 'Perera' }, ''],
        deletedPayees: ['Silva Old', 'KAMAL'],
        vouchers: { 1: { vchNo: 'V-1 backup' } },
        bankChequeNos: { BOC: '000120' },
      },
      '123456',
    );
    expect(bridge.calls.map((c) => c.command).filter((c) => c !== 'get_app_setting' && c !== 'save_app_setting')).toEqual([
      'get_saved_payees', 'get_deleted_payees', 'get_vouchers', 'restore_cheques', 'migrate_bank_names_cmd',
    ]);
    const [sent] = bridge.callsOf('restore_cheques');
    expect(sent.records).toBe(records);
    expect(sent.pin).toBe('123456');
    expect(sent.payeesVouchers).toEqual({
      savedPayees: ['Silva', 'Perera', 'Nimal', 'kamal', 'Added Later'],
      // A deleted name that is saved again (in any case) is no longer deleted.
      deletedPayees: ['Silva Old', 'Old Name'],
      vouchers: { 1: { vchNo: 'V-1 backup' }, 9: { vchNo: 'V-9 after the backup' } },
    });
    expect(JSON.parse(settings.bank_cheque_numbers)).toEqual({ BOC: '000120' });
    expect(result).toEqual({
      summary: { inserted: 2, updated: 1, skippedDuplicates: 0, skippedInvalid: 0 },
      payees: ['Silva', 'Perera', 'Nimal', 'kamal', 'Added Later'],
      chequeNos: { BOC: '000120' },
    });
  });

  it('sends null for what the backup does not carry, and no PIN when none was typed', async () => {
    const bridge = register();
    await restoreDatabase({ records: [{ id: 1, payee: '  ' }], deletedPayees: 'none', vouchers: [] });
    expect(bridge.callsOf('restore_cheques')).toEqual([{ records: [{ id: 1, payee: '  ' }], payeesVouchers: { savedPayees: null, deletedPayees: null, vouchers: null } }]);
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it('keeps a voucher numbered "__proto__" or "constructor" as an ordinary member', async () => {
    const bridge = register({ get_vouchers: () => JSON.parse('{"constructor":{"vchNo":"now"}}') });
    await restoreDatabase({ records: [], vouchers: JSON.parse('{"__proto__":{"vchNo":"odd"},"3":{"vchNo":"V-3"}}') });
    const vouchers = (bridge.callsOf('restore_cheques')[0].payeesVouchers as { vouchers: object }).vouchers;
    expect(JSON.stringify(vouchers)).toBe('{"3":{"vchNo":"V-3"},"constructor":{"vchNo":"now"},"__proto__":{"vchNo":"odd"}}');
  });

  it.each([
    ['records are missing', {}, MISSING_RECORDS, []],
    ['the current payees cannot be read', { records: [] }, 'Database unavailable', ['get_saved_payees']],
  ])('changes nothing when %s', async (_label, backup, message, calls) => {
    const bridge = register({ get_saved_payees: () => Promise.reject('Database unavailable') });
    await expect(restoreDatabase(backup as Record<string, unknown>)).rejects.toSatisfy((e: unknown) => String(e instanceof Error ? e.message : e) === message);
    expect(bridge.calls.map((c) => c.command)).toEqual(calls);
  });

  it('passes a refusal of the restore on before anything else is written', async () => {
    const bridge = register({ restore_cheques: () => Promise.reject('ERR_PRE_RESTORE_BACKUP: disk full') });
    await expect(restoreDatabase({ records: [], savedPayees: ['A'], bankChequeNos: { BOC: '1' } })).rejects.toBe('ERR_PRE_RESTORE_BACKUP: disk full');
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
    expect(bridge.callsOf('migrate_bank_names_cmd')).toEqual([]);
  });

  it('says the register was restored when only the cheque numbers could not be stored', async () => {
    register({ save_app_setting: () => Promise.reject('disk full') });
    const failure = await restoreDatabase({ records: [], bankChequeNos: { BOC: '1' } }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ChequeNumbersNotStoredError);
    expect((failure as ChequeNumbersNotStoredError).reason).toBe('disk full');
    expect((failure as ChequeNumbersNotStoredError).result.summary).toEqual({ inserted: 2, updated: 1, skippedDuplicates: 0, skippedInvalid: 0 });
  });
});

describe('templates restore', () => {
  const setup: PrinterSetup = { version: 1, defaultId: '', notice: '', layoutBase: null, profiles: [] };
  const layouts = { BOC: { payee: { x: 20, y: 21 } }, __proto__: { date: { x: 1, y: 2 } } };

  it('refuses a file whose members have the wrong form', () => {
    for (const backup of [{ layouts: [] }, { layouts: { BOC: 'x' } }, { branding: 'x' }, { bankChequeNos: [] }]) {
      expect(() => checkedTemplates(backup)).toThrow(DamagedBackupError);
    }
    const clean = checkedTemplates({ branding: { logo: 'not a picture member', companyName: 'Silva', companyEmail: 5 } });
    expect(clean.branding).toEqual({ companyName: 'Silva' });
  });

  it('keeps a layout named "__proto__" from the file to the stored value, also when re-based', async () => {
    const settings: Record<string, string> = {};
    register({}, settings);
    const text = '{"backupType":"Vesk Templates Backup","layoutBase":{"offsetX":1,"offsetY":0,"scaleX":1,"scaleY":1},"layouts":{"__proto__":{"payee":{"x":5,"y":6}},"BOC":{}}}';
    const backup = normalizeBackupBankNames(parseBackupJson(text)) as Record<string, unknown>;
    const result = await restoreTemplates(backup, setup);
    expect(Object.keys(result.layouts ?? {})).toEqual(['__proto__', 'BOC']);
    expect(settings.saved_layouts).toBe('{"__proto__":{"payee":{"x":6,"y":6}},"BOC":{}}');
  });

  it('restores the pictures that decode and leaves the stored one where the backup\'s is refused', async () => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({} as never);
    vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue('data:image/png;base64,TkVX');
    const settings: Record<string, string> = { branding_settings: JSON.stringify({ seal: { file: 'data:image/svg+xml;base64,T0xE' }, companyName: 'Before' }) };
    register({}, settings);
    const pngHeader = 'iVBORw0KGgoAAAANSUhEUgAAABQAAAAKCAYAAAA='; // a PNG header of 20 x 10
    const result = await restoreTemplates(
      { branding: { logo: { file: `data:image/png;base64,${pngHeader}` }, seal: { file: 'data:text/html;base64,PGI+' }, companyName: 'After' } },
      setup,
      async () => ({ width: 20, height: 10, draw: () => undefined }),
    );
    expect(result.refusedPictures).toEqual(['seal']);
    expect(JSON.parse(settings.branding_settings)).toEqual({ logo: { file: 'data:image/png;base64,TkVX' }, seal: { file: 'data:image/svg+xml;base64,T0xE' }, companyName: 'After' });
  });

  it('re-bases the layouts from the backup\'s base to this setup and stores the three values', async () => {
    const settings: Record<string, string> = {};
    register({}, settings);
    const result = await restoreTemplates(
      { layouts: JSON.parse(JSON.stringify({ BOC: layouts.BOC })), layoutBase: { offsetX: 1, offsetY: 0, scaleX: 1, scaleY: 1 }, branding: { companyName: 'Silva' }, bankChequeNos: { BOC: 7 } },
      setup,
    );
    expect(result.adjusted).toBe(true);
    expect(JSON.parse(settings.saved_layouts).BOC.payee).toEqual({ x: 21, y: 21 });
    expect(JSON.parse(settings.branding_settings)).toEqual({ companyName: 'Silva' });
    expect(JSON.parse(settings.bank_cheque_numbers)).toEqual({ BOC: '7' });
  });

  it('writes the previous values back when a later write fails', async () => {
    const settings: Record<string, string> = { saved_layouts: '{"Mine":{}}', branding_settings: '{"companyName":"Before"}' };
    const base = settingsHandlers(settings);
    const writes: string[] = [];
    register(
      {
        save_app_setting: (args) => {
          writes.push(args.key as string);
          if (args.key === 'bank_cheque_numbers') return Promise.reject('disk full');
          return base.save_app_setting(args);
        },
      },
      settings,
    );
    await expect(restoreTemplates({ layouts: { BOC: {} }, branding: { companyName: 'After' }, bankChequeNos: { BOC: '1' } }, setup)).rejects.toBe('disk full');
    expect(writes).toEqual(['saved_layouts', 'branding_settings', 'bank_cheque_numbers', 'branding_settings', 'saved_layouts']);
    expect(settings.saved_layouts).toBe('{"Mine":{}}');
    expect(settings.branding_settings).toBe('{"companyName":"Before"}');
  });
});
