import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import { tEn } from '../test/tEn';
import type { PrinterProfile, PrinterSetup } from '../printer';
import SettingsModal from './SettingsModal';

const identity = { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 };
const profile = (id: string, name: string, extra: Partial<PrinterProfile> = {}): PrinterProfile => ({
  id, name, printerName: name, feedMode: 'side', paper: 'a4', alwaysDialog: false, migrated: false, calibration: identity, ...extra,
});
const twoProfiles: PrinterSetup = { version: 1, defaultId: 'a', notice: '', layoutBase: null, profiles: [profile('a', 'Office'), profile('b', 'Desk')] };

function setup(printerSetup: PrinterSetup, settings: Record<string, string> = {}, overrides: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const stored: Record<string, string> = { printer_profiles: JSON.stringify(printerSetup), ...settings };
  const bridge = installFakeBridge({ ...settingsHandlers(stored), list_printers: () => [{ name: 'Office', isDefault: true }], ...overrides });
  const onPrinterSetupChange = vi.fn();
  const onSaveSettings = vi.fn();
  render(
    <SettingsModal
      t={tEn}
      isOpen
      initialTab="printer"
      printerSetup={printerSetup}
      onPrinterSetupChange={onPrinterSetupChange}
      onBankDefaultsChanged={vi.fn()}
      currentBank="BOC"
      currentChequeNo=""
      bankChequeNos={{}}
      onClose={vi.fn()}
      onSaveSettings={onSaveSettings}
      onUpdatePayees={vi.fn()}
      onRefreshRecords={vi.fn()}
    />,
  );
  return { stored, bridge, onPrinterSetupChange, onSaveSettings };
}

const chooseProfile = async (label: RegExp) => {
  await userEvent.click(document.querySelector('.settings-printer .custom-select-trigger') as HTMLElement);
  await userEvent.click(await screen.findByRole('option', { name: label }));
};

describe('printer tab', () => {
  it('opens on the default profile and makes another one the default', async () => {
    const { stored, onPrinterSetupChange } = setup(twoProfiles);
    const trigger = document.querySelector('.settings-printer .custom-select-trigger') as HTMLElement;
    expect(trigger).toHaveTextContent('Office · Side feed (right edge) ★ Default');
    expect(screen.getByRole('button', { name: 'Default' })).toBeDisabled();
    await chooseProfile(/^Desk/);
    await userEvent.click(screen.getByRole('button', { name: 'Default' }));
    expect(await screen.findByText('Default printer updated!')).toBeInTheDocument();
    expect(JSON.parse(stored.printer_profiles).defaultId).toBe('b');
    expect(onPrinterSetupChange).toHaveBeenCalledWith(expect.objectContaining({ defaultId: 'b' }));
  });

  it('refuses to delete the default profile while others exist', async () => {
    const { bridge } = setup(twoProfiles);
    await userEvent.click(screen.getByRole('button', { name: 'Delete profile' }));
    expect(await screen.findByText('The default printer profile cannot be deleted. Make another profile the default first.')).toBeInTheDocument();
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it('deletes the only profile after a confirmation and says setup is required', async () => {
    const only: PrinterSetup = { ...twoProfiles, profiles: [profile('a', 'Office')] };
    const { stored, onPrinterSetupChange } = setup(only);
    await userEvent.click(screen.getByRole('button', { name: 'Delete profile' }));
    const confirm = await screen.findByRole('alertdialog', { name: 'Delete this printer profile?' });
    expect(confirm).toHaveTextContent('This is the only profile.');
    await userEvent.click(within(confirm).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText('Set up a printer before printing the next cheque: Settings > Set up printer.')).toBeInTheDocument();
    expect(JSON.parse(stored.printer_profiles).profiles).toEqual([]);
    expect(onPrinterSetupChange).toHaveBeenCalledWith(expect.objectContaining({ profiles: [] }));
  });

  it('flips always-dialog and shows the saved note', async () => {
    const { stored } = setup(twoProfiles);
    await userEvent.click(screen.getByRole('switch', { name: 'Always show print dialog' }));
    expect(await screen.findByText('Saved')).toBeInTheDocument();
    expect(JSON.parse(stored.printer_profiles).profiles[0]).toMatchObject({ alwaysDialog: true, migrated: false });
  });
});

describe('calibration save', () => {
  const layouts = JSON.stringify({ BOC: { payee: { x: 20, y: 20 } } });

  async function fineTuneRight() {
    await userEvent.click(await screen.findByRole('button', { name: 'Fine-tune' }));
    const dialog = await screen.findByRole('dialog', { name: /Fine-tune/ });
    await userEvent.click(within(dialog).getByRole('button', { name: /right/i }));
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save' }));
  }

  it('re-bases the saved layouts, stores the setup, and keeps editing the re-based layouts', async () => {
    const { stored, onPrinterSetupChange, onSaveSettings } = setup(twoProfiles, { saved_layouts: layouts });
    await fineTuneRight();
    await screen.findByText('Saved');
    const rebased = JSON.parse(stored.saved_layouts);
    expect(rebased.BOC.payee.x).toBe(19.5);
    const saved = JSON.parse(stored.printer_profiles);
    expect(saved.layoutBase).toMatchObject({ profileId: 'a', calibration: { offsetX: 0.5 } });
    expect(onSaveSettings).toHaveBeenCalledWith(expect.objectContaining({ layouts: rebased }));
    expect(onPrinterSetupChange).toHaveBeenCalledWith(expect.objectContaining({ layoutBase: saved.layoutBase }));
    // The alignment tab now shows (and would save) the re-based value.
    await userEvent.click(screen.getByRole('tab', { name: 'Cheque Alignment & Bank Setup' }));
    const payee = within(screen.getByText('Payee Name').closest('.settings-card') as HTMLElement).getByLabelText('X');
    expect(payee).toHaveValue('19.5');
  });

  it('puts the layouts back when the setup cannot be stored', async () => {
    const writes: string[] = [];
    const stored: Record<string, string> = {};
    const base = settingsHandlers(stored);
    const { onPrinterSetupChange } = setup(twoProfiles, { saved_layouts: layouts }, {
      get_app_setting: (args) => base.get_app_setting({ ...args, defaultVal: args.key === 'saved_layouts' ? layouts : args.defaultVal }),
      save_app_setting: (args) => {
        writes.push(`${args.key}=${args.value}`);
        if (args.key === 'printer_profiles') return Promise.reject('disk full');
        return base.save_app_setting(args);
      },
    });
    await fineTuneRight();
    expect(await screen.findByText('disk full')).toBeInTheDocument();
    expect(writes.map((w) => w.split('=')[0])).toEqual(['saved_layouts', 'printer_profiles', 'saved_layouts']);
    expect(JSON.parse(stored.saved_layouts)).toEqual(JSON.parse(layouts));
    expect(onPrinterSetupChange).not.toHaveBeenCalled();
  });

  it('ignores a second press of Save while the first is storing', async () => {
    const writes: string[] = [];
    const stored: Record<string, string> = {};
    const base = settingsHandlers(stored);
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => (release = resolve));
    setup(twoProfiles, { saved_layouts: layouts }, {
      get_app_setting: (args) => base.get_app_setting({ ...args, defaultVal: args.key === 'saved_layouts' ? layouts : args.defaultVal }),
      save_app_setting: async (args) => {
        writes.push(args.key as string);
        if (args.key === 'printer_profiles') await held;
        return base.save_app_setting(args);
      },
    });
    await userEvent.click(await screen.findByRole('button', { name: 'Fine-tune' }));
    const dialog = await screen.findByRole('dialog', { name: /Fine-tune/ });
    await userEvent.click(within(dialog).getByRole('button', { name: /right/i }));
    const save = within(dialog).getByRole('button', { name: 'Save' });
    fireEvent.click(save);
    await waitFor(() => expect(writes).toContain('printer_profiles'));
    fireEvent.click(save);
    release();
    await screen.findByText('Saved');
    expect(writes).toEqual(['saved_layouts', 'printer_profiles']);
    expect(JSON.parse(stored.saved_layouts).BOC.payee.x).toBe(19.5);
  });
});

describe('printer tab sheets that were not printed', () => {
  it.each([
    ['Test print', 'silent print failed, then the dialog was cancelled', profile('a', 'Office'), 'ERR_PRINT_FAILED', [
      'The printer "Office" could not print it.',
      'The print dialog was cancelled.',
    ]],
    ['Print calibration sheet', 'the dialog was cancelled', profile('a', 'Office', { alwaysDialog: true }), null, ['The print dialog was cancelled.']],
  ])('%s: %s, told in the main window’s words', async (button, _case, only, silentError, words) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const bridge = setup(
      { version: 1, defaultId: 'a', notice: '', layoutBase: null, profiles: [only] },
      {},
      {
        print_silent: () => Promise.reject(silentError),
        log_system_error: () => null,
        'plugin:printing|print_dialog': () => Promise.reject('ERR_PRINT_CANCELLED'),
      },
    ).bridge;
    await userEvent.click(screen.getByRole('button', { name: button }));
    const popup = await screen.findByText('Print Failed');
    const text = popup.closest('.settings-popup')?.textContent ?? '';
    for (const w of words) expect(text).toContain(w);
    expect(text).not.toMatch(/ERR_/);
    expect(bridge.callsOf('print_silent')).toHaveLength(silentError ? 1 : 0);
  });
});
