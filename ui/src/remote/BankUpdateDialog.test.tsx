import { describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { tEn } from '../test/tEn';
import BankUpdateDialog from './BankUpdateDialog';

function show(banks: string[], onApply = vi.fn()) {
  const onNotNow = vi.fn();
  render(<BankUpdateDialog banks={banks} onApply={onApply} onNotNow={onNotNow} t={tEn} />);
  return { onApply, onNotNow, apply: () => screen.getByRole('button', { name: 'Apply' }) };
}

describe('BankUpdateDialog', () => {
  it('names a single bank in the message and applies it', () => {
    const { onApply, apply } = show(['HNB']);
    expect(screen.getByRole('dialog', { name: 'Updated bank layout' })).toBeInTheDocument();
    expect(screen.getByText('Updated layout for HNB available from Orvantix.')).toBeInTheDocument();
    expect(screen.queryByRole('checkbox')).toBeNull();
    expect(apply()).toHaveFocus();
    fireEvent.click(apply());
    expect(onApply).toHaveBeenCalledWith(['HNB']);
  });

  it('lists several banks, all ticked; click, Space and Enter untick them, and none ticked disables Apply', () => {
    const { onApply, apply } = show(['HNB', 'BOC', 'NDB']);
    expect(screen.getByText('Updated layouts from Orvantix are available for these banks:')).toBeInTheDocument();
    const rows = screen.getAllByRole('checkbox');
    expect(rows.map((r) => r.getAttribute('aria-checked'))).toEqual(['true', 'true', 'true']);
    fireEvent.click(rows[0]);
    fireEvent.keyDown(rows[1], { key: ' ' });
    expect(rows.map((r) => r.getAttribute('aria-checked'))).toEqual(['false', 'false', 'true']);
    fireEvent.click(apply());
    expect(onApply).toHaveBeenLastCalledWith(['NDB']);
    fireEvent.keyDown(rows[2], { key: 'Enter' });
    expect(apply()).toBeDisabled();
  });

  it('a second offer while open ticks its new banks and keeps the choices already made', () => {
    const onApply = vi.fn();
    const props = { onApply, onNotNow: vi.fn(), t: tEn };
    const { rerender } = render(<BankUpdateDialog banks={['HNB']} {...props} />);
    rerender(<BankUpdateDialog banks={['HNB', 'BOC']} {...props} />);
    fireEvent.click(screen.getAllByRole('checkbox')[1]);
    rerender(<BankUpdateDialog banks={['HNB', 'BOC', 'NDB']} {...props} />);
    expect(screen.getAllByRole('checkbox').map((r) => r.getAttribute('aria-checked'))).toEqual(['true', 'false', 'true']);
    fireEvent.click(screen.getByRole('button', { name: 'Apply' }));
    expect(onApply).toHaveBeenCalledWith(['HNB', 'NDB']);
  });

  it('disables both buttons while Apply runs', async () => {
    let finish!: () => void;
    const { apply } = show(['HNB', 'BOC'], vi.fn(() => new Promise<void>((r) => (finish = r))));
    fireEvent.click(apply());
    expect(apply()).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Not now' })).toBeDisabled();
    await act(async () => finish());
    expect(apply()).toBeEnabled();
  });

  it('takes Escape as Not now before anyone else hears it', () => {
    const other = vi.fn();
    window.addEventListener('keydown', other);
    const { onNotNow } = show(['HNB']);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onNotNow).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
    window.removeEventListener('keydown', other);
    fireEvent.click(screen.getByRole('button', { name: 'Not now' }));
    expect(onNotNow).toHaveBeenCalledTimes(2);
  });
});
