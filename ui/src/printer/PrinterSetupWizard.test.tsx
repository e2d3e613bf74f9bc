import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../test/fakeBridge';
import { PrinterSetupWizard } from './PrinterSetupWizard';
import { tEn } from '../test/tEn';
import type { PrinterProfile } from './types';

const cal = { offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 };
const identity = { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 };
const printers = [
  { name: 'EPSON_L3150_Series', isDefault: true },
  { name: 'Office_Laser', isDefault: false },
];

afterEach(cleanup);
beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

function open(profile: PrinterProfile | null, handlers: Record<string, (a: Record<string, unknown>) => unknown> = {}) {
  const bridge = installFakeBridge({ list_printers: () => printers, ...handlers });
  const onSave = vi.fn();
  const onClose = vi.fn();
  const view = render(<PrinterSetupWizard isOpen profile={profile} onSave={onSave} onClose={onClose} t={tEn} />);
  return { bridge, onSave, onClose, view };
}

const next = () => userEvent.click(screen.getByRole('button', { name: /Next/ }));
const radio = (name: RegExp | string) => screen.getByRole('radio', { name });

describe('PrinterSetupWizard', () => {
  it('preselects the default printer of a new profile with its known settings', async () => {
    open(null);
    expect(await screen.findByRole('radio', { name: /EPSON_L3150_Series/ })).toHaveAttribute('aria-checked', 'true');
    expect(screen.getByRole('status')).toHaveTextContent('✓ Recommended settings found for this printer');
    expect(screen.getByText('Windows default')).toBeInTheDocument();
    await next();
    const centre = radio(/Centre feed/);
    expect(centre).toHaveAttribute('aria-checked', 'true');
    expect(within(centre).getByText('Suggested')).toBeInTheDocument();
    expect(screen.getAllByText('Suggested')).toHaveLength(1);
    await next();
    expect(radio(/A4 \(most printers\)/)).toHaveAttribute('aria-checked', 'true');
  });

  it('choosing another printer takes its settings; an unknown one keeps them and shows no notice', async () => {
    open(null, { list_printers: () => [{ name: 'HP_Smart_Tank_515', isDefault: false }, { name: 'Plain', isDefault: false }] });
    await screen.findByRole('radio', { name: /HP_Smart_Tank_515/ });
    expect(screen.getByRole('status')).toHaveTextContent('⚠ Suggested settings found for this printer');
    fireEvent.keyDown(radio(/Plain/), { key: 'Enter' });
    expect(radio(/Plain/)).toHaveAttribute('aria-checked', 'true');
    expect(screen.queryByRole('status')).toBeNull();
    await next();
    expect(radio(/Side feed/)).toHaveAttribute('aria-checked', 'true');
    await next();
    expect(radio(/Cheque size/)).toHaveAttribute('aria-checked', 'true');
  });

  it('the dot feed sets A4 and disables the cheque paper', async () => {
    open(null);
    await screen.findByRole('radio', { name: /EPSON/ });
    await next();
    await next();
    await userEvent.click(radio(/Cheque size/));
    expect(radio(/Cheque size/)).toHaveAttribute('aria-checked', 'true');
    await userEvent.click(screen.getByRole('button', { name: /Back/ }));
    await userEvent.click(radio(/Dot matrix/));
    await next();
    const cheque = radio(/Cheque size/);
    expect(radio(/A4/)).toHaveAttribute('aria-checked', 'true');
    expect(cheque).toHaveAttribute('aria-disabled', 'true');
    expect(cheque).not.toHaveAttribute('tabindex');
    expect(within(cheque).getByText('Not used with dot matrix printers.')).toBeInTheDocument();
    await userEvent.click(cheque);
    expect(radio(/A4/)).toHaveAttribute('aria-checked', 'true');
  });

  it('saves a renamed calibrated profile in place with its calibration', async () => {
    const profile: PrinterProfile = {
      id: 'p1', name: 'Old', printerName: 'Office_Laser', feedMode: 'front', paper: 'a4', alwaysDialog: false, migrated: false, calibration: cal,
    };
    const { onSave } = open(profile);
    await screen.findByRole('radio', { name: /Office_Laser/ });
    expect(radio(/Office_Laser/)).toHaveAttribute('aria-checked', 'true');
    await next();
    await next();
    await next();
    const name = screen.getByLabelText('Profile name');
    await userEvent.clear(name);
    await userEvent.type(name, '  Front desk ');
    await userEvent.click(screen.getByRole('button', { name: /Save printer/ }));
    expect(onSave).toHaveBeenCalledWith({ ...profile, name: 'Front desk' });
  });

  it('asks before replacing the printer of a calibrated profile; "Save as new" leaves the old one', async () => {
    const profile: PrinterProfile = {
      id: 'p1', name: '', printerName: 'Office_Laser', feedMode: 'front', paper: 'a4', alwaysDialog: false, migrated: false, calibration: cal,
    };
    const { onSave } = open(profile);
    await userEvent.click(await screen.findByRole('radio', { name: /EPSON_L3150_Series/ }));
    for (let i = 0; i < 3; i += 1) await next();
    await userEvent.click(screen.getByRole('button', { name: /Save printer/ }));
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByText('Another printer was chosen')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Replace this profile' })).toHaveFocus();
    expect(screen.getByRole('button', { name: /Save printer/ })).toBeDisabled();

    await userEvent.click(screen.getByRole('button', { name: tEn('btnCancel') }));
    expect(screen.queryByText('Another printer was chosen')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: /Save printer/ }));
    await userEvent.click(screen.getByRole('button', { name: 'Save as new' }));
    const saved = onSave.mock.calls[0][0] as PrinterProfile;
    expect(saved.id).not.toBe('p1');
    expect(saved).toMatchObject({ printerName: 'EPSON_L3150_Series', feedMode: 'centre', calibration: identity });
  });

  it('opens a migrated profile with the dialog switch off and saves it without asking', async () => {
    const profile: PrinterProfile = {
      id: 'pm', name: '', printerName: '', feedMode: 'side', paper: 'cheque-legacy', alwaysDialog: true, migrated: true, calibration: identity,
    };
    const { onSave } = open(profile);
    await userEvent.click(await screen.findByRole('radio', { name: /Office_Laser/ }));
    for (let i = 0; i < 3; i += 1) await next();
    const toggle = screen.getByRole('switch', { name: /Always show print dialog/ });
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    fireEvent.keyDown(toggle, { key: ' ' });
    fireEvent.keyDown(toggle, { key: ' ' });
    await userEvent.click(screen.getByRole('button', { name: /Save printer/ }));
    expect(onSave).toHaveBeenCalledWith({ ...profile, printerName: 'Office_Laser', alwaysDialog: false, migrated: false });
  });

  it('cannot advance without a printer list for a new profile', async () => {
    open(null, { list_printers: () => { throw 'ERR_CUPS'; } });
    expect(await screen.findByText('No printers found in Windows.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Next/ })).toBeDisabled();
    expect(screen.getByRole('button', { name: /Printer preferences/ })).toBeDisabled();
  });

  it('shows a preferences failure on every step until the next attempt', async () => {
    let fail = true;
    const { bridge } = open(null, {
      open_printer_preferences: () => {
        if (fail) throw 'ERR_PRINTER_NOT_FOUND';
        return null;
      },
    });
    await screen.findByRole('radio', { name: /EPSON/ });
    await userEvent.click(screen.getByRole('button', { name: /Printer preferences/ }));
    expect(bridge.callsOf('open_printer_preferences')).toEqual([{ printerName: 'EPSON_L3150_Series' }]);
    const text = 'Could not open the printer preferences. Please check that the printer is installed.';
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    await next();
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    await userEvent.click(screen.getByRole('button', { name: /Back/ }));
    fail = false;
    await userEvent.click(screen.getByRole('button', { name: /Printer preferences/ }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('prints the test page with the working copy and stays on the last step', async () => {
    const { bridge } = open(null, { print_silent: () => 'SUCCEEDED' });
    await screen.findByRole('radio', { name: /EPSON/ });
    for (let i = 0; i < 3; i += 1) await next();
    await userEvent.click(screen.getByRole('button', { name: /Print test page/ }));
    expect(bridge.callsOf('print_silent')).toEqual([
      { printerName: 'EPSON_L3150_Series', pageWidthMm: 210, pageHeightMm: 297, landscape: false },
    ]);
    expect(screen.getByText('Test print and save')).toBeInTheDocument();
  });

  it('closes on Escape before anyone else sees the key, and starts again when reopened', async () => {
    const { onClose, view } = open(null);
    const other = vi.fn();
    window.addEventListener('keydown', other);
    await screen.findByRole('radio', { name: /EPSON/ });
    await next();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
    window.removeEventListener('keydown', other);

    view.rerender(<PrinterSetupWizard isOpen={false} profile={null} onSave={vi.fn()} onClose={onClose} t={tEn} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    view.rerender(<PrinterSetupWizard isOpen profile={null} onSave={vi.fn()} onClose={onClose} t={tEn} />);
    await act(async () => undefined);
    expect(screen.getByText('Which printer prints your cheques?')).toBeInTheDocument();
  });
});
