import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CalibrationFineTuneDialog, CalibrationMeasureDialog } from './CalibrationDialogs';
import { installFakeBridge } from '../test/fakeBridge';
import { tEn } from '../test/tEn';
import type { Calibration, PrinterProfile } from './types';

afterEach(cleanup);

const identity: Calibration = { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 };
const profile = (calibration: Calibration = identity): PrinterProfile => ({
  id: 'p1', name: 'Desk', printerName: 'Q', feedMode: 'side', paper: 'a4', alwaysDialog: false, migrated: false, calibration,
});

function renderMeasure(showRebaseNote = false) {
  const onSave = vi.fn();
  const onClose = vi.fn();
  render(<CalibrationMeasureDialog profile={profile()} showRebaseNote={showRebaseNote} onSave={onSave} onClose={onClose} t={tEn} />);
  return { onSave, onClose, save: () => screen.getByRole('button', { name: tEn('btnSave') }) };
}

describe('CalibrationMeasureDialog', () => {
  it('reads a decimal comma and describes the shift', async () => {
    const { onSave, save } = renderMeasure(true);
    expect(screen.getByRole('dialog', { name: 'Enter measurements · Desk · Side feed (right edge)' })).toBeInTheDocument();
    expect(save()).toBeDisabled();
    await userEvent.type(screen.getByLabelText('A – from the left edge'), '2a1,5');
    expect(screen.getByLabelText('A – from the left edge')).toHaveValue('21,5');
    await userEvent.type(screen.getByLabelText('A – from the top edge'), '19');
    expect(screen.getByRole('status')).toHaveTextContent('Vesk will move the print 1.5 mm left · 1 mm down.');
    expect(screen.getByText(/Your saved bank layouts were set up on this printer/)).toBeInTheDocument();
    await userEvent.click(save());
    expect(onSave).toHaveBeenCalledWith({ offsetX: -1.5, offsetY: 1, scaleX: 1, scaleY: 1 });
  });

  it('refuses a cross B left of A and keeps Save disabled', async () => {
    const { save } = renderMeasure();
    await userEvent.type(screen.getByLabelText('A – from the left edge'), '21,5');
    await userEvent.type(screen.getByLabelText('A – from the top edge'), '19');
    expect(screen.queryByLabelText('B – from the left edge')).toBeNull();
    fireEvent.keyDown(screen.getByRole('switch', { name: /Also correct the size/ }), { key: 'Enter' });
    expect(screen.getByText('should be 158.0 mm')).toBeInTheDocument();
    // While B is incomplete nothing is judged yet.
    expect(save()).toBeDisabled();
    expect(screen.queryByRole('alert')).toBeNull();
    await userEvent.type(screen.getByLabelText('B – from the left edge'), '18');
    await userEvent.type(screen.getByLabelText('B – from the top edge'), '70');
    expect(screen.getByRole('alert')).toHaveTextContent('Enter the measurements in mm (e.g. 21.5).');
    expect(save()).toBeDisabled();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('accepts a measurement on target as the identity', async () => {
    const { onSave, save } = renderMeasure(true);
    await userEvent.type(screen.getByLabelText('A – from the left edge'), '20');
    await userEvent.type(screen.getByLabelText('A – from the top edge'), '20');
    expect(screen.getByRole('status')).toHaveTextContent('Vesk will move the print No shift.');
    await userEvent.click(save());
    expect(onSave).toHaveBeenCalledWith(identity);
  });

  it('closes on Escape and on the close button', async () => {
    const { onClose } = renderMeasure();
    fireEvent.keyDown(window, { key: 'Escape' });
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe('CalibrationFineTuneDialog', () => {
  function renderFine(calibration: Calibration = identity, showRebaseNote = true) {
    const onSave = vi.fn();
    render(<CalibrationFineTuneDialog profile={profile(calibration)} showRebaseNote={showRebaseNote} onSave={onSave} onClose={vi.fn()} t={tEn} />);
    return { onSave, save: () => screen.getByRole('button', { name: tEn('btnSave') }) };
  }

  it('stops at 15 mm and saves the moved calibration', async () => {
    const { onSave, save } = renderFine();
    const right = screen.getByRole('button', { name: '0.5 mm right' });
    for (let i = 0; i < 31; i += 1) fireEvent.click(right);
    expect(screen.getByRole('status')).toHaveTextContent(/^15 mm right$/);
    fireEvent.click(screen.getByRole('button', { name: '0.5 mm down' }));
    expect(screen.getByText(/Your saved bank layouts/)).toBeInTheDocument();
    await userEvent.click(save());
    expect(onSave).toHaveBeenCalledWith({ offsetX: 15, offsetY: 0.5, scaleX: 1, scaleY: 1 });
  });

  it('enables Save only while an offset differs from the stored one', () => {
    const stored = { offsetX: -1.5, offsetY: 1, scaleX: 0.99, scaleY: 1 };
    const { save } = renderFine(stored);
    expect(screen.getByRole('status')).toHaveTextContent('1.5 mm left · 1 mm down · size 99.0 × 100.0 %');
    expect(save()).toBeDisabled();
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    expect(save()).toBeEnabled();
    expect(screen.getByRole('status')).toHaveTextContent(/^2 mm left/);
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    expect(save()).toBeDisabled();
    expect(screen.queryByText(/Your saved bank layouts/)).toBeNull();
  });

  it('ignores arrow keys typed into a text field', () => {
    renderFine(identity);
    const input = document.createElement('input');
    document.body.appendChild(input);
    fireEvent.keyDown(input, { key: 'ArrowUp' });
    expect(screen.getByRole('status')).toHaveTextContent('No shift');
    fireEvent.keyDown(document.body, { key: 'ArrowUp' });
    expect(screen.getByRole('status')).toHaveTextContent('0.5 mm up');
    input.remove();
  });

  it('test-prints the calibration sheet with the unsaved calibration', async () => {
    let style = '';
    installFakeBridge({
      print_silent: () => {
        style = document.getElementById('printer-calib-sheet-style')?.textContent ?? '';
        return 'SUCCEEDED';
      },
    });
    renderFine();
    fireEvent.click(screen.getByRole('button', { name: '0.5 mm left' }));
    await userEvent.click(screen.getByRole('button', { name: /Test print/ }));
    expect(style).toContain('transform: translate(0mm, 178mm) rotate(-90deg) translate(-0.5mm, 0mm) scale(1, 1) !important');
  });
});
