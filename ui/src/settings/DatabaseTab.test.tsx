import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import { tEn } from '../test/tEn';
import { purgeDateProblem } from './DatabaseTab';
import SettingsModal from './SettingsModal';

type Handler = (args: Record<string, unknown>) => unknown;
const pinStatus = { isSet: true, needsUpgrade: false, signedRecoveryAvailable: false, lockedSeconds: 0 };

function setup(files: Record<string, string> = {}, overrides: Record<string, Handler> = {}, settings: Record<string, string> = {}) {
  const stored: Record<string, string> = { saved_layouts: JSON.stringify({ BOC: { payee: { x: 14, y: 21 } } }), ...settings };
  const written: Record<string, string> = {};
  let nextOpen: string | null = null;
  let nextSave: string | null = '/home/ann/Vesk/Backups/out.json';
  const bridge = installFakeBridge({
    ...settingsHandlers(stored),
    ensure_backup_dir: () => '/home/ann/Vesk/Backups',
    'plugin:path|join': ({ parts }) => (parts as string[]).join('/'),
    'plugin:dialog|open': () => nextOpen,
    'plugin:dialog|save': () => nextSave,
    'plugin:fs|read_text_file': ({ path }) => files[path as string] ?? Promise.reject(`cannot read ${path}`),
    'plugin:fs|write_text_file': ({ path, contents }) => {
      written[path as string] = contents as string;
      return null;
    },
    get_app_version: () => '2.1.0',
    master_pin_status: () => pinStatus,
    get_cheques: () => [{ id: 1, date: '2026-12-01', payee: 'Nimal', bank: 'BOC', chequeNo: '7', amount: 10, isCancelled: false, createdAt: '' }],
    get_vouchers: () => ({ 1: { vchNo: 'V1' } }),
    get_saved_payees: () => ['Kamal'],
    get_deleted_payees: () => [],
    restore_cheques: () => ({ inserted: 1, updated: 0, skippedDuplicates: 0, skippedInvalid: 0 }),
    restore_payees_vouchers: () => null,
    migrate_bank_names_cmd: () => ({}),
    ...overrides,
  });
  const onRefreshRecords = vi.fn();
  const onUpdatePayees = vi.fn();
  const onSaveSettings = vi.fn();
  const onClose = vi.fn();
  render(
    <SettingsModal
      t={tEn}
      isOpen
      initialTab="database"
      printerSetup={null}
      onPrinterSetupChange={vi.fn()}
      onBankDefaultsChanged={vi.fn()}
      currentBank="BOC"
      currentChequeNo=""
      bankChequeNos={{}}
      onClose={onClose}
      onSaveSettings={onSaveSettings}
      onUpdatePayees={onUpdatePayees}
      onRefreshRecords={onRefreshRecords}
    />,
  );
  return {
    stored, written, bridge, onRefreshRecords, onUpdatePayees, onSaveSettings, onClose,
    willOpen: (p: string | null) => (nextOpen = p),
    willSave: (p: string | null) => (nextSave = p),
  };
}

const click = (name: string) => userEvent.click(screen.getByRole('button', { name }));

describe('database backup', () => {
  it('writes the whole register to the chosen file and shows where', async () => {
    const { written, bridge } = setup();
    await waitFor(() => expect(screen.getByText('/home/ann/Vesk/Backups/vesk_backup.json')).toBeInTheDocument());
    await click('Backup Database');
    expect(await screen.findByText('Full backup saved successfully! (Includes Cheques, Vouchers & Saved Payees)')).toBeInTheDocument();
    expect(bridge.callsOf('plugin:dialog|save')[0]).toMatchObject({ defaultPath: expect.stringMatching(/^\/home\/ann\/Vesk\/Backups\/vesk_backup_\d{4}-\d\d-\d\d\.json$/) });
    const backup = JSON.parse(written['/home/ann/Vesk/Backups/out.json']);
    expect(backup).toMatchObject({ backupType: 'Vesk Database Backup', version: '2.0', appVersion: '2.1.0', savedPayees: ['Kamal', 'Nimal'], vouchers: { 1: { vchNo: 'V1' } } });
    expect(written['/home/ann/Vesk/Backups/out.json']).toContain('\n  "appName": "Vesk",');
    expect(screen.getAllByText('/home/ann/Vesk/Backups/out.json').length).toBeGreaterThan(0);
  });

  it('does not call a backup full when the vouchers cannot be read', async () => {
    const { written } = setup({}, { get_vouchers: () => Promise.reject('Database unavailable') });
    await click('Backup Database');
    expect(await screen.findByText('Database unavailable')).toBeInTheDocument();
    expect(written).toEqual({});
  });
});

describe('restoring a file', () => {
  const dbFile = `\uFEFF${JSON.stringify({ backupType: 'Vesk Database Backup', exportDate: new Date(2026, 10, 2, 8, 30).toISOString(), appVersion: '2.0.9', records: [{ id: 1, payee: 'Nimal', bank: 'BOC' }], savedPayees: ['Silva'], bankChequeNos: { BOC: '000042' } })}`;
  const templatesFile = JSON.stringify({ backupType: 'Vesk Templates Backup', layouts: { BOC: { payee: { x: 30, y: 25 } } }, branding: { companyName: 'Silva Traders' }, bankChequeNos: { BOC: '9' } });

  it.each([
    ['a templates backup on Restore Database', 'Restore Database', templatesFile, 'This is a Bank Templates backup. Please use Restore Templates.'],
    ['a database backup on Restore Templates', 'Restore Templates', dbFile, 'This is a Database backup. Please use Restore Database.'],
    ['a number', 'Restore Database', '42', 'This file is not a Vesk backup. Nothing was changed.'],
    ['text that is not JSON', 'Restore Templates', 'hello', 'This file is not a Vesk backup. Nothing was changed.'],
  ])('refuses %s and changes nothing', async (_label, button, text, message) => {
    const { bridge, willOpen } = setup({ '/b/file.json': text });
    willOpen('/b/file.json');
    await click(button);
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(bridge.callsOf('restore_cheques')).toEqual([]);
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  const confirmRestore = async (path: string, willOpen: (p: string) => void) => {
    willOpen(path);
    await click('Restore Database');
    const confirm = await screen.findByRole('alertdialog', { name: 'Restore this backup?' });
    await userEvent.click(within(confirm).getByRole('button', { name: 'Restore' }));
    return confirm;
  };

  it('restores a database backup with a byte-order mark after the confirmation and the master PIN, in one call', async () => {
    const { bridge, willOpen, onRefreshRecords, onUpdatePayees, stored } = setup({ '/b/db.json': dbFile });
    willOpen('/b/db.json');
    await click('Restore Database');
    const confirm = await screen.findByRole('alertdialog', { name: 'Restore this backup?' });
    expect(confirm).toHaveTextContent('Type: Database backup');
    expect(confirm).toHaveTextContent('Backup date: 2026-11-02 08:30');
    expect(confirm).toHaveTextContent('Created with Vesk: 2.0.9');
    expect(confirm).toHaveTextContent('Cheque records: 1');
    await userEvent.click(within(confirm).getByRole('button', { name: 'Restore' }));
    const ask = await screen.findByRole('alertdialog', { name: 'Confirm Database Restore' });
    await userEvent.click(within(ask).getByRole('button', { name: 'Verify & Restore' }));
    expect(within(ask).getByRole('alert')).toHaveTextContent('Please enter the Master PIN to confirm the restore.');
    expect(bridge.callsOf('restore_cheques')).toEqual([]);
    await userEvent.type(within(ask).getByPlaceholderText('Enter Master PIN'), ' 123456 {Enter}');
    expect(await screen.findByText(/New cheques added: 1/)).toBeInTheDocument();
    expect(screen.queryByRole('alertdialog', { name: 'Confirm Database Restore' })).toBeNull();
    expect(bridge.callsOf('restore_cheques')).toEqual([
      {
        records: [{ id: 1, payee: 'Nimal', bank: 'BOC' }],
        pin: '123456',
        payeesVouchers: { savedPayees: ['Silva', 'Nimal', 'Kamal'], deletedPayees: null, vouchers: null },
      },
    ]);
    expect(bridge.callsOf('restore_payees_vouchers')).toEqual([]);
    expect(onRefreshRecords).toHaveBeenCalled();
    expect(onUpdatePayees).toHaveBeenCalledWith(['Silva', 'Nimal', 'Kamal']);
    expect(JSON.parse(stored.bank_cheque_numbers)).toEqual({ BOC: '000042' });
    expect(screen.getByText('/b/db.json')).toBeInTheDocument();
  });

  it('Escape closes the PIN prompt, not the dialog, and restores nothing', async () => {
    const { bridge, willOpen, onClose } = setup({ '/b/db.json': dbFile });
    await confirmRestore('/b/db.json', willOpen);
    await screen.findByRole('alertdialog', { name: 'Confirm Database Restore' });
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('alertdialog', { name: 'Confirm Database Restore' })).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    expect(bridge.callsOf('restore_cheques')).toEqual([]);
  });

  it('asks for no PIN when none is set, and sends none', async () => {
    const { bridge, willOpen } = setup({ '/b/db.json': dbFile }, { master_pin_status: () => ({ ...pinStatus, isSet: false }) });
    await confirmRestore('/b/db.json', willOpen);
    expect(await screen.findByText(/New cheques added: 1/)).toBeInTheDocument();
    expect(bridge.callsOf('restore_cheques')).toHaveLength(1);
    expect(bridge.callsOf('restore_cheques')[0]).not.toHaveProperty('pin');
  });

  it('keeps the PIN prompt open on a refused PIN and runs a double Enter once', async () => {
    let answer: () => unknown = () => Promise.reject('ERR_PIN_INVALID');
    const { bridge, willOpen } = setup({ '/b/db.json': dbFile }, { restore_cheques: () => answer() });
    await confirmRestore('/b/db.json', willOpen);
    const ask = await screen.findByRole('alertdialog', { name: 'Confirm Database Restore' });
    const field = within(ask).getByPlaceholderText('Enter Master PIN');
    await userEvent.type(field, '111111{Enter}');
    expect(await within(ask).findByRole('alert')).toHaveTextContent('Invalid Master PIN! Please check and try again.');
    answer = () => ({ inserted: 1, updated: 0, skippedDuplicates: 0, skippedInvalid: 0 });
    await userEvent.clear(field);
    await userEvent.type(field, '123456');
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(await screen.findByText(/New cheques added: 1/)).toBeInTheDocument();
    expect(bridge.callsOf('restore_cheques').map((c) => c.pin)).toEqual(['111111', '123456']);
  });

  it.each([
    ['the safety copy failed', 'ERR_PRE_RESTORE_BACKUP: disk full', 'Could not create the safety backup before restoring. Nothing was changed.'],
    ['the restore was rolled back', 'UNIQUE constraint failed: cheques.id', 'Nothing was restored; the register is as it was.\nUNIQUE constraint failed: cheques.id'],
  ])('says nothing changed when %s', async (_label, refusal, message) => {
    const { willOpen, stored, onRefreshRecords } = setup({ '/b/db.json': dbFile }, { restore_cheques: () => Promise.reject(refusal) });
    await confirmRestore('/b/db.json', willOpen);
    await userEvent.type(await screen.findByPlaceholderText('Enter Master PIN'), '123456{Enter}');
    const popup = await screen.findByRole('dialog', { name: 'Database Error' });
    expect(popup.querySelector('.settings-popup-message')?.textContent).toBe(message);
    expect(stored.bank_cheque_numbers).toBeUndefined();
    expect(onRefreshRecords).not.toHaveBeenCalled();
  });

  it('passes a payee with a lone surrogate on as the file holds it', async () => {
    const file = '{"backupType":"Vesk Database Backup","records":[{"id":1,"payee":"\\ud800 Nimal","bank":"BOC"}]}';
    const { bridge, willOpen } = setup({ '/b/db.json': file });
    await confirmRestore('/b/db.json', willOpen);
    await userEvent.type(await screen.findByPlaceholderText('Enter Master PIN'), '123456{Enter}');
    expect(await screen.findByText(/New cheques added: 1/)).toBeInTheDocument();
    const [sent] = bridge.callsOf('restore_cheques');
    expect((sent.records as { payee: string }[])[0].payee).toBe('\ud800 Nimal');
    expect((sent.payeesVouchers as { savedPayees: string[] }).savedPayees).toEqual(['\ud800 Nimal', 'Kamal']);
  });

  it('refuses a file nested too deep to restore, and changes nothing', async () => {
    const deep = `{"backupType":"Vesk Database Backup","records":[],"vouchers":{"1":${'['.repeat(100000)}${']'.repeat(100000)}}}`;
    const { bridge, willOpen } = setup({ '/b/deep.json': deep });
    willOpen('/b/deep.json');
    await click('Restore Database');
    expect(await screen.findByText('Part of this backup file is damaged, so nothing was restored.')).toBeInTheDocument();
    expect(bridge.callsOf('restore_cheques')).toEqual([]);
  });

  it('restores templates into the editor and the main window; Escape closes the confirmation first', async () => {
    const { willOpen, stored, onSaveSettings, onClose } = setup({ '/b/t.json': templatesFile });
    await waitFor(() => expect(screen.getByRole('tab', { name: 'DB Operations' })).toBeInTheDocument());
    willOpen('/b/t.json');
    await click('Restore Templates');
    await screen.findByRole('alertdialog', { name: 'Restore this backup?' });
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    await click('Restore Templates');
    await click('Restore');
    expect(await screen.findByText('Bank templates restored successfully!')).toBeInTheDocument();
    expect(JSON.parse(stored.saved_layouts)).toEqual({ BOC: { payee: { x: 30, y: 25 } } });
    expect(onSaveSettings).toHaveBeenCalledWith(expect.objectContaining({ chequeNo: '9', bankChequeNos: { BOC: '9' } }));
    await userEvent.click(screen.getByRole('button', { name: 'OK' }));
    await userEvent.click(screen.getByRole('tab', { name: 'Cheque Alignment & Bank Setup' }));
    const payee = within(screen.getByText('Payee Name').closest('.settings-card') as HTMLElement).getByLabelText('X');
    expect(payee).toHaveValue('30');
    // Loaded by the restore: closing asks nothing.
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('templates restore of branding only', () => {
  it('counts what it loaded as saved, so closing asks nothing', async () => {
    const file = JSON.stringify({ backupType: 'Vesk Templates Backup', branding: { companyName: 'Silva Traders' } });
    const { willOpen, onClose, stored } = setup({ '/b/t.json': file });
    await waitFor(() => expect(screen.getByText('/home/ann/Vesk/Backups/vesk_backup.json')).toBeInTheDocument());
    willOpen('/b/t.json');
    await click('Restore Templates');
    await click('Restore');
    expect(await screen.findByText('Bank templates restored successfully!')).toBeInTheDocument();
    expect(JSON.parse(stored.branding_settings)).toEqual({ companyName: 'Silva Traders' });
    await userEvent.click(screen.getByRole('button', { name: 'OK' }));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('alertdialog', { name: 'Unsaved Changes' })).toBeNull();
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('purge by dates', () => {
  it.each([
    ['2026-01-01', '2026-12-31', null],
    ['2026-05-05', '2026-05-05', null],
    ['2026-12-31', '2026-01-01', 'The From date must not be later than the To date.'],
    ['', '2026-01-01', 'Please choose both the From and the To date.'],
    ['2026-01-01', ' ', 'Please choose both the From and the To date.'],
  ])('range %j to %j: %s', (from, to, message) => {
    const problem = purgeDateProblem(from, to);
    expect(problem ? tEn(problem[1]) : null).toBe(message);
  });

  it('keeps the dialog open on a wrong PIN, and a purge of nothing says so twice', async () => {
    let answer: () => unknown = () => Promise.reject('ERR_PIN_INVALID');
    const { bridge, onRefreshRecords } = setup({}, { delete_cheques_by_range: () => answer() });
    await click('Delete Range');
    const dialog = await screen.findByRole('alertdialog', { name: 'Permanently Delete Records?' });
    await userEvent.click(within(dialog).getByRole('button', { name: 'Verify & Delete' }));
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Please enter the Master PIN to confirm deletion.');
    await userEvent.type(within(dialog).getByPlaceholderText('Enter Master PIN'), '123456{Enter}');
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Invalid Master PIN! Please check and try again.');
    answer = () => 0;
    await userEvent.click(within(dialog).getByRole('button', { name: 'Verify & Delete' }));
    await waitFor(() => expect(screen.getAllByText('No cheque records found')).toHaveLength(2));
    expect(bridge.callsOf('delete_cheques_by_range').at(-1)).toMatchObject({ pin: '123456' });
    expect(onRefreshRecords).toHaveBeenCalled();
  });

  it('runs the purge once for a double Enter', async () => {
    const { bridge } = setup({}, { delete_cheques_by_range: () => new Promise((resolve) => setTimeout(() => resolve(2), 20)) });
    await click('Delete Range');
    const field = within(await screen.findByRole('alertdialog', { name: 'Permanently Delete Records?' })).getByPlaceholderText('Enter Master PIN');
    await userEvent.type(field, '123456');
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(await screen.findByText('Successfully deleted 2 records and reclaimed database storage!')).toBeInTheDocument();
    expect(bridge.callsOf('delete_cheques_by_range')).toHaveLength(1);
  });
});

describe('master PIN card', () => {
  it('while the status cannot be read offers the change, whose form asks for the current PIN', async () => {
    setup({}, { master_pin_status: () => Promise.reject('Database unavailable') });
    const button = await screen.findByRole('button', { name: 'Change Master PIN' });
    expect(screen.queryByRole('button', { name: 'Set Master PIN' })).toBeNull();
    fireEvent.click(button);
    const dialog = await screen.findByRole('dialog', { name: 'Change Master PIN' });
    expect(within(dialog).getByLabelText(/^Current Master PIN/)).toBeInTheDocument();
  });
});
