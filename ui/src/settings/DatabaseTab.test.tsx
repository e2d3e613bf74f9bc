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

  it('restores a database backup with a byte-order mark after the confirmation', async () => {
    const { bridge, willOpen, onRefreshRecords, onUpdatePayees, stored } = setup({ '/b/db.json': dbFile });
    willOpen('/b/db.json');
    await click('Restore Database');
    const confirm = await screen.findByRole('alertdialog', { name: 'Restore this backup?' });
    expect(confirm).toHaveTextContent('Type: Database backup');
    expect(confirm).toHaveTextContent('Backup date: 2026-11-02 08:30');
    expect(confirm).toHaveTextContent('Created with Vesk: 2.0.9');
    expect(confirm).toHaveTextContent('Cheque records: 1');
    await userEvent.click(within(confirm).getByRole('button', { name: 'Restore' }));
    expect(await screen.findByText(/New cheques added: 1/)).toBeInTheDocument();
    expect(bridge.callsOf('restore_cheques')).toEqual([{ records: [{ id: 1, payee: 'Nimal', bank: 'BOC' }] }]);
    expect(onRefreshRecords).toHaveBeenCalled();
    expect(onUpdatePayees).toHaveBeenCalledWith(['Silva', 'Nimal', 'Kamal']);
    expect(JSON.parse(stored.bank_cheque_numbers)).toEqual({ BOC: '000042' });
    expect(screen.getByText('/b/db.json')).toBeInTheDocument();
  });

  it('says the safety copy failed when the back end could not make it', async () => {
    const { willOpen } = setup({ '/b/db.json': dbFile }, { restore_cheques: () => Promise.reject('ERR_PRE_RESTORE_BACKUP: disk full') });
    willOpen('/b/db.json');
    await click('Restore Database');
    await click('Restore');
    expect(await screen.findByText('Could not create the safety backup before restoring. Nothing was changed.')).toBeInTheDocument();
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
});
