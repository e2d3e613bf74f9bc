import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import PayeeField from './PayeeField';
import { FIELD_IDS } from './formFocus';

function Harness({ onDone = () => {}, names = ['Alpha', 'Beta', 'Gamma'] }: { onDone?: () => void; names?: string[] }) {
  const [value, setValue] = useState('');
  const [open, setOpen] = useState(false);
  return <PayeeField value={value} onChange={setValue} suggestions={names} open={open} setOpen={setOpen} onDone={onDone} />;
}

const input = () => document.getElementById(FIELD_IDS.payee) as HTMLInputElement;
const highlighted = () => screen.queryByRole('option', { selected: true })?.textContent ?? null;

describe('payee suggestions', () => {
  it.each([
    [['ArrowUp'], 'Gamma'],
    [['ArrowDown'], 'Alpha'],
    [['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown'], 'Alpha'],
    [['ArrowDown', 'ArrowUp'], 'Gamma'],
  ])('%j from no highlight lands on %s', (keys, name) => {
    render(<Harness />);
    fireEvent.focus(input());
    expect(highlighted()).toBeNull();
    for (const key of keys) fireEvent.keyDown(input(), { key });
    expect(highlighted()).toBe(name);
  });

  it('Enter takes the highlighted name, closes the list and moves on', () => {
    const onDone = vi.fn();
    render(<Harness onDone={onDone} />);
    fireEvent.focus(input());
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'ArrowDown' });
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(input().value).toBe('Beta');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it('a mouse press takes a name; Escape closes without taking one', () => {
    render(<Harness />);
    fireEvent.focus(input());
    fireEvent.keyDown(input(), { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    fireEvent.focus(input());
    fireEvent.mouseDown(screen.getByText('Gamma'));
    expect(input().value).toBe('Gamma');
  });

  it('draws a long list by position, and every name stays reachable by keyboard', () => {
    const names = Array.from({ length: 3000 }, (_, i) => `Payee ${String(i).padStart(4, '0')}`);
    const onDone = vi.fn();
    render(<Harness names={names} onDone={onDone} />);
    fireEvent.focus(input());
    expect(screen.getAllByRole('option').length).toBeLessThan(40);
    fireEvent.keyDown(input(), { key: 'ArrowUp' });
    expect(highlighted()).toBe('Payee 2999');
    expect(screen.getAllByRole('option').length).toBeLessThan(40);
    for (let i = 0; i < 2; i++) fireEvent.keyDown(input(), { key: 'ArrowDown' });
    expect(highlighted()).toBe('Payee 0001');
    fireEvent.keyDown(input(), { key: 'Enter' });
    expect(input().value).toBe('Payee 0001');
  });
});
