import { describe, expect, it } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import type { PrinterSetup } from '../printer';
import { checkedTemplates, DamagedBackupError, MISSING_RECORDS, restoreDatabase, restoreTemplates } from './restore';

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
  it('keeps the payees and vouchers made after the backup beside the backup\'s', async () => {
    const settings: Record<string, string> = {};
    const bridge = register({}, settings);
    const result = await restoreDatabase({
      records: [{ id: 1, payee: ' Nimal ' }, { id: 2, payee: 'kamal' }],
      savedPayees: ['Silva', { name: 'Perera' }, ''],
      deletedPayees: ['Silva Old'],
      vouchers: { 1: { vchNo: 'V-1 backup' } },
      bankChequeNos: { BOC: '000120' },
    });
    expect(bridge.calls.map((c) => c.command).filter((c) => c !== 'get_app_setting' && c !== 'save_app_setting')).toEqual([
      'get_saved_payees', 'get_deleted_payees', 'get_vouchers', 'restore_cheques', 'restore_payees_vouchers', 'migrate_bank_names_cmd',
    ]);
    const [sent] = bridge.callsOf('restore_payees_vouchers');
    expect(sent.savedPayees).toEqual(['Silva', 'Perera', 'Nimal', 'kamal', 'Added Later']);
    expect(sent.deletedPayees).toEqual(['Silva Old', 'Old Name']);
    expect(sent.vouchers).toEqual({ 1: { vchNo: 'V-1 backup' }, 9: { vchNo: 'V-9 after the backup' } });
    expect(JSON.parse(settings.bank_cheque_numbers)).toEqual({ BOC: '000120' });
    expect(result).toEqual({
      summary: { inserted: 2, updated: 1, skippedDuplicates: 0, skippedInvalid: 0 },
      payees: ['Silva', 'Perera', 'Nimal', 'kamal', 'Added Later'],
      chequeNos: { BOC: '000120' },
    });
  });

  it('sends null for what the backup does not carry', async () => {
    const bridge = register();
    await restoreDatabase({ records: [{ id: 1, payee: '  ' }], deletedPayees: 'none', vouchers: [] });
    expect(bridge.callsOf('restore_payees_vouchers')).toEqual([{ savedPayees: null, deletedPayees: null, vouchers: null }]);
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it.each([
    ['records are missing', {}, MISSING_RECORDS, []],
    ['the current payees cannot be read', { records: [] }, 'Database unavailable', ['get_saved_payees']],
  ])('changes nothing when %s', async (_label, backup, message, calls) => {
    const bridge = register({ get_saved_payees: () => Promise.reject('Database unavailable') });
    await expect(restoreDatabase(backup as Record<string, unknown>)).rejects.toSatisfy((e: unknown) => String(e instanceof Error ? e.message : e) === message);
    expect(bridge.calls.map((c) => c.command)).toEqual(calls);
  });

  it('passes the safety-copy failure on before anything else is written', async () => {
    const bridge = register({ restore_cheques: () => Promise.reject('ERR_PRE_RESTORE_BACKUP: disk full') });
    await expect(restoreDatabase({ records: [], savedPayees: ['A'] })).rejects.toBe('ERR_PRE_RESTORE_BACKUP: disk full');
    expect(bridge.callsOf('restore_payees_vouchers')).toEqual([]);
  });
});

describe('templates restore', () => {
  const setup: PrinterSetup = { version: 1, defaultId: '', notice: '', layoutBase: null, profiles: [] };
  const layouts = { BOC: { payee: { x: 20, y: 21 } }, __proto__: { date: { x: 1, y: 2 } } };

  it('refuses a file whose members have the wrong form', () => {
    for (const backup of [{ layouts: [] }, { layouts: { BOC: 'x' } }, { branding: 'x' }, { bankChequeNos: [] }]) {
      expect(() => checkedTemplates(backup)).toThrow(DamagedBackupError);
    }
    const clean = checkedTemplates({ branding: { logo: { file: 'javascript:alert(1)' }, companyName: 'Silva' } });
    expect(clean.branding).toEqual({ companyName: 'Silva' });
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
