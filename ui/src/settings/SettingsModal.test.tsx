import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge, settingsHandlers } from '../test/fakeBridge';
import { tEn } from '../test/tEn';
import SettingsModal from './SettingsModal';

const flatBoc = JSON.stringify({ BOC: { dateLeft: 118, dateTop: 7, payLeft: 14, payTop: 21 } });

function setup(settings: Record<string, string> = {}, overrides: Record<string, (args: Record<string, unknown>) => unknown> = {}, bank = 'BOC') {
  const stored = { ...settings };
  const bridge = installFakeBridge({ ...settingsHandlers(stored), ...overrides });
  const onClose = vi.fn();
  const onSaveSettings = vi.fn();
  render(
    <SettingsModal
      t={tEn}
      isOpen
      initialTab="alignment"
      printerSetup={null}
      onPrinterSetupChange={vi.fn()}
      onBankDefaultsChanged={vi.fn()}
      currentBank={bank}
      currentChequeNo="000100"
      bankChequeNos={{}}
      onClose={onClose}
      onSaveSettings={onSaveSettings}
      onUpdatePayees={vi.fn()}
      onRefreshRecords={vi.fn()}
    />,
  );
  return { stored, bridge, onClose, onSaveSettings };
}

const xOf = (card: string) => within(screen.getByText(card).closest('.settings-card') as HTMLElement).getByLabelText('X');
const saveButton = () => screen.getByRole('button', { name: 'Update & Save Template' });
const loaded = () => waitFor(() => expect(saveButton()).toBeEnabled());

describe('SettingsModal alignment', () => {
  it('shows the four tabs in order, each with its icon', async () => {
    setup();
    await loaded();
    const tabs = screen.getAllByRole('tab');
    expect(tabs.map((tab) => tab.textContent)).toEqual(['Cheque Alignment & Bank Setup', 'Printer', 'Branding & Company', 'DB Operations']);
    const drawings = tabs.map((tab) => tab.querySelector('svg')?.innerHTML);
    expect(drawings.every(Boolean)).toBe(true);
    expect(new Set(drawings).size).toBe(4);
  });

  it('loads a flat saved layout, and saves an edit in the structured form with every number parsed', async () => {
    const { stored, onSaveSettings } = setup({ saved_layouts: flatBoc });
    await loaded();
    expect(xOf('Payee Name')).toHaveValue('14');
    await userEvent.clear(xOf('Payee Name'));
    await userEvent.type(xOf('Payee Name'), '19e.5');
    expect(xOf('Payee Name')).toHaveValue('19.5');
    await userEvent.click(saveButton());
    expect(await screen.findByText('Settings saved successfully for BOC!')).toBeInTheDocument();
    const layouts = JSON.parse(stored.saved_layouts);
    expect(layouts.BOC.payee).toEqual({ x: 19.5, y: 21 });
    expect(layouts.BOC.date).toEqual({ x: 118, y: 7 });
    expect(JSON.parse(stored.bank_cheque_numbers)).toEqual({ BOC: '000100' });
    expect(onSaveSettings).toHaveBeenCalledWith(expect.objectContaining({ chequeNo: '000100', layouts, calibration: expect.objectContaining({ payLeft: 19.5 }) }));
  });

  it.each([
    [25, null],
    [29, 'amount in words'],
  ])('with the payee saved at y %d mm on HNB, warns of an overlap with: %s', async (y, item) => {
    setup({ saved_layouts: JSON.stringify({ HNB: { payee: { x: 14, y } } }) }, {}, 'HNB');
    await loaded();
    const payee = within(screen.getByText('Payee Name').closest('.settings-card') as HTMLElement);
    await waitFor(() => expect(payee.getByLabelText('Y')).toHaveValue(String(y)));
    const alert = screen.queryByRole('alert');
    if (item === null) expect(alert).toBeNull();
    else expect(alert).toHaveTextContent(`The payee position overlaps the ${item}`);
  });

  it('warns while the payee is moved onto another item, and stops once it is moved off', async () => {
    setup({ saved_layouts: flatBoc });
    await loaded();
    const yOf = within(screen.getByText('Payee Name').closest('.settings-card') as HTMLElement).getByLabelText('Y');
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.change(yOf, { target: { value: '34' } });
    expect(await screen.findByRole('alert')).toHaveTextContent('overlaps the amount in words');
    fireEvent.change(yOf, { target: { value: '21' } });
    await waitFor(() => expect(screen.queryByRole('alert')).toBeNull());
  });

  it('stores an emptied coordinate as the value the preview shows', async () => {
    const { stored } = setup({ saved_layouts: flatBoc });
    await loaded();
    await userEvent.clear(xOf('Amount'));
    await userEvent.click(saveButton());
    await screen.findByText('Settings Saved');
    expect(JSON.parse(stored.saved_layouts).BOC.amount.x).toBe(120);
  });

  it('never saves after a failed load', async () => {
    const { bridge } = setup({}, { get_app_setting: () => Promise.reject('Database unavailable') });
    await waitFor(() => expect(bridge.callsOf('get_app_setting').length).toBeGreaterThan(0));
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(saveButton()).toBeDisabled();
    await userEvent.type(screen.getByLabelText('New Layout Name:'), 'mine');
    await userEvent.click(screen.getByRole('button', { name: 'Save As New' }));
    expect(await screen.findByText(/could not be read, so nothing was saved/)).toBeInTheDocument();
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it('saves a new layout under its trimmed, capitalised name and lists it after the banks', async () => {
    const { stored } = setup({ saved_layouts: flatBoc });
    await loaded();
    await userEvent.type(screen.getByLabelText('New Layout Name:'), '  my own cheque ');
    await userEvent.click(screen.getByRole('button', { name: 'Save As New' }));
    await screen.findByText('Settings saved successfully for My Own Cheque!');
    expect(Object.keys(JSON.parse(stored.saved_layouts))).toEqual(['BOC', 'My Own Cheque']);
    expect(screen.getByLabelText('New Layout Name:')).toHaveValue('');
    const trigger = document.querySelector('.settings-layout-select .custom-select-trigger') as HTMLElement;
    expect(trigger).toHaveTextContent('My Own Cheque');
    await userEvent.click(screen.getByRole('button', { name: 'OK' }));
    await userEvent.click(trigger);
    const names = (await screen.findAllByRole('option')).map((o) => o.textContent);
    expect(names.at(-1)).toBe('My Own Cheque');
    expect(names.indexOf('BOC')).toBeLessThan(names.length - 1);
  });

  it('refuses to delete a built-in bank, and deleting the stored default bank stores "Default"', async () => {
    const layouts = JSON.stringify({ BOC: {}, 'My Own': { payee: { x: 40, y: 30 } } });
    const { stored, onSaveSettings } = setup({ saved_layouts: layouts, default_bank: 'My Own' }, {}, 'My Own');
    await loaded();
    expect(xOf('Payee Name')).toHaveValue('40');
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText('"My Own" was deleted successfully.')).toBeInTheDocument();
    expect(Object.keys(JSON.parse(stored.saved_layouts))).toEqual(['BOC']);
    expect(stored.default_bank).toBe('Default');
    expect(onSaveSettings).toHaveBeenLastCalledWith(expect.objectContaining({ defaultBank: 'Default' }));
    await userEvent.click(screen.getByRole('button', { name: 'OK' }));
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(await screen.findByText('Default bank layouts cannot be deleted.')).toBeInTheDocument();
  });

  it('keeps a layout named "__proto__" as an ordinary entry', async () => {
    const { stored } = setup({ saved_layouts: '{"__proto__":{"payee":{"x":33,"y":22}}}' }, {}, '__proto__');
    await loaded();
    expect(xOf('Payee Name')).toHaveValue('33');
    await userEvent.click(saveButton());
    await screen.findByText('Settings Saved');
    expect(Object.keys(JSON.parse(stored.saved_layouts))).toEqual(['__proto__']);
  });
});

describe('unsaved-changes guard', () => {
  async function editAndClose(overrides = {}) {
    const ctx = setup({ saved_layouts: flatBoc }, overrides);
    await loaded();
    await userEvent.clear(xOf('Payee Name'));
    await userEvent.type(xOf('Payee Name'), '30');
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(await screen.findByRole('alertdialog', { name: 'Unsaved Changes' })).toHaveTextContent('You changed the alignment for "BOC"');
    return ctx;
  }

  it('closes at once when a value only changed its spelling', async () => {
    const { onClose } = setup({ saved_layouts: flatBoc });
    await loaded();
    await userEvent.type(xOf('Payee Name'), '.0');
    expect(xOf('Payee Name')).toHaveValue('14.0');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('Save & Continue stores and then closes', async () => {
    const { onClose, stored } = await editAndClose();
    await userEvent.click(screen.getByRole('button', { name: 'Save & Continue' }));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
    expect(JSON.parse(stored.saved_layouts).BOC.payee.x).toBe(30);
    expect(screen.queryByText('Settings Saved')).toBeNull();
  });

  it('Save & Continue with a failing save keeps the dialog open', async () => {
    const { onClose } = await editAndClose({ save_app_setting: () => Promise.reject('disk full') });
    await userEvent.click(screen.getByRole('button', { name: 'Save & Continue' }));
    expect(await screen.findByText('Unable to save. Please try again.')).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('Discard closes without storing; Cancel keeps the edit', async () => {
    const { onClose, bridge } = await editAndClose();
    await userEvent.click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(xOf('Payee Name')).toHaveValue('30');
    fireEvent.keyDown(window, { key: 'Escape' });
    await userEvent.click(await screen.findByRole('button', { name: 'Discard' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });

  it('guards choosing another layout, and RESET counts as a change', async () => {
    setup({ saved_layouts: flatBoc });
    await loaded();
    await userEvent.click(screen.getByRole('button', { name: 'RESET' }));
    const trigger = document.querySelector('.settings-layout-select .custom-select-trigger') as HTMLElement;
    await userEvent.click(trigger);
    await userEvent.click(await screen.findByRole('option', { name: 'HNB' }));
    await userEvent.click(await screen.findByRole('button', { name: 'Discard' }));
    expect(trigger).toHaveTextContent('HNB');
    expect(xOf('Date')).toHaveValue('119.5');
  });
});

describe('Escape and the preview', () => {
  it('closes the preview first, then the popup, then the dialog', async () => {
    const { onClose } = setup({ saved_layouts: flatBoc });
    await loaded();
    await userEvent.click(screen.getByRole('button', { name: 'PREVIEW & PRINT' }));
    const preview = screen.getByRole('dialog', { name: 'Cheque Live Alignment Preview' });
    expect(within(preview).getByText('ORVANTIX (PVT) LTD')).toBeInTheDocument();
    expect(document.querySelector('#sample-cheque-print-area .cheque-canvas')).not.toBeNull();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Cheque Live Alignment Preview' })).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    await screen.findByText('Default bank layouts cannot be deleted.');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByText('Default bank layouts cannot be deleted.')).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('the sample print style is gone a second after a print that fell back to the dialog', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const bridge = setup({ saved_layouts: flatBoc }, { 'plugin:printing|print_dialog': () => null }).bridge;
      await loaded();
      fireEvent.click(screen.getByRole('button', { name: 'PREVIEW & PRINT' }));
      fireEvent.click(screen.getByRole('button', { name: 'Print Test Sample' }));
      expect(document.getElementById('dynamic-sample-print-style')?.textContent).toContain('A4 portrait');
      await waitFor(() => expect(bridge.callsOf('plugin:printing|print_dialog')).toEqual([{ pageWidthMm: 210, pageHeightMm: 297 }]));
      await act(async () => vi.advanceTimersByTime(900));
      expect(document.getElementById('dynamic-sample-print-style')).not.toBeNull();
      await act(async () => vi.advanceTimersByTime(200));
      expect(document.getElementById('dynamic-sample-print-style')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('branding tab', () => {
  it('refuses a picture that does not decode and keeps the company details editable', async () => {
    const { stored } = setup({ saved_layouts: flatBoc, branding_settings: JSON.stringify({ companyName: 'Silva' }) });
    await loaded();
    await userEvent.click(screen.getByRole('tab', { name: 'Branding & Company' }));
    await userEvent.upload(screen.getAllByLabelText('Upload Logo', { selector: 'input' })[0], new File(['not a picture'], 'logo.png', { type: 'image/png' }));
    expect(await screen.findByText('This file could not be read as a picture. Please choose a PNG or JPG image.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'OK' }));
    await userEvent.type(screen.getByLabelText('Company Name'), ' traders');
    await userEvent.click(screen.getByRole('button', { name: 'Save Settings' }));
    await screen.findByText('Settings Saved');
    const branding = JSON.parse(stored.branding_settings);
    expect(branding.companyName).toBe('Silva Traders');
    expect(branding.logo).toEqual({ file: null });
  });

  it('keeps a stored picture of a form this version does not make through the next save', async () => {
    const svg = 'data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciLz4=';
    const { stored } = setup({ saved_layouts: flatBoc, branding_settings: JSON.stringify({ seal: { file: svg }, companyName: 'Silva' }) });
    await loaded();
    await userEvent.click(screen.getByRole('tab', { name: 'Branding & Company' }));
    await userEvent.type(screen.getByLabelText('Company Name'), ' traders');
    await userEvent.click(screen.getByRole('button', { name: 'Save Settings' }));
    await screen.findByText('Settings Saved');
    expect(JSON.parse(stored.branding_settings)).toMatchObject({ seal: { file: svg }, companyName: 'Silva Traders' });
  });
});

describe('hostile stored values', () => {
  it('a branding nested a hundred thousand levels deep stops the load with a plain error and nothing is saved over it', async () => {
    const deep = `{"companyName":"Silva","extra":${'['.repeat(100000)}${']'.repeat(100000)}}`;
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { bridge } = setup({ saved_layouts: flatBoc, branding_settings: deep });
    await waitFor(() => expect(errors).toHaveBeenCalledWith('SQLite loading error:', expect.objectContaining({ message: expect.stringContaining('nested deeper') })));
    expect(screen.getByRole('dialog', { name: 'System & Print Alignment Settings' })).toBeInTheDocument();
    expect(saveButton()).toBeDisabled();
    expect(bridge.callsOf('save_app_setting')).toEqual([]);
  });
});
