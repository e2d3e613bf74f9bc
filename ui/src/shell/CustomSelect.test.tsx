import { describe, expect, it, vi } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import CustomSelect, { type SelectOption } from './CustomSelect';

const BANKS: SelectOption[] = [
  { value: 'boc', label: 'Bank of Ceylon' },
  { value: 'com', label: 'Commercial Bank' },
  { value: 'hnb', label: 'Hatton National Bank' },
  'Sampath Bank',
];

function setup(props: Partial<React.ComponentProps<typeof CustomSelect>> = {}) {
  const onChange = vi.fn();
  render(<CustomSelect value="com" options={BANKS} onChange={onChange} {...props} />);
  const trigger = screen.getByRole('combobox');
  return { onChange, trigger };
}

async function openWithKeyboard(trigger: HTMLElement) {
  trigger.focus();
  await userEvent.keyboard('{ArrowDown}');
  const search = screen.getByPlaceholderText('Search...');
  await waitFor(() => expect(search).toHaveFocus());
  return search;
}

const highlighted = () => document.querySelector('.custom-select-item.highlighted')?.textContent;

describe('CustomSelect', () => {
  it('shows the label of the value, else the placeholder, else the value', () => {
    const { unmount } = render(<CustomSelect value="hnb" options={BANKS} onChange={() => {}} placeholder="Pick" />);
    expect(screen.getByRole('combobox')).toHaveTextContent('Hatton National Bank');
    unmount();
    render(<CustomSelect value="xyz" options={BANKS} onChange={() => {}} placeholder="Pick" />);
    expect(screen.getByRole('combobox')).toHaveTextContent('Pick');
  });

  it('opens on the current value and wraps at both ends', async () => {
    const { trigger, onChange } = setup();
    await openWithKeyboard(trigger);
    expect(highlighted()).toBe('Commercial Bank');
    await userEvent.keyboard('{ArrowUp}{ArrowUp}');
    expect(highlighted()).toBe('Sampath Bank');
    await userEvent.keyboard('{ArrowDown}');
    expect(highlighted()).toBe('Bank of Ceylon');
    await userEvent.keyboard('{Enter}');
    expect(onChange).toHaveBeenCalledWith('boc');
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
  });

  it('filters case-insensitively, resets the highlight, and picks a plain-string option', async () => {
    const { trigger, onChange } = setup();
    await openWithKeyboard(trigger);
    await userEvent.keyboard('BANK');
    expect(screen.getAllByRole('option')).toHaveLength(4);
    expect(highlighted()).toBe('Bank of Ceylon');
    await userEvent.keyboard('{Backspace}{Backspace}{Backspace}{Backspace}samp');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['Sampath Bank']);
    await userEvent.keyboard('{Enter}');
    expect(onChange).toHaveBeenCalledWith('Sampath Bank');
  });

  it('with no match shows "No results found" and Enter picks nothing', async () => {
    const { trigger, onChange } = setup();
    await openWithKeyboard(trigger);
    await userEvent.keyboard('zzz');
    expect(screen.getByText('No results found')).toHaveClass('custom-select-no-results');
    await userEvent.keyboard('{ArrowDown}{Enter}');
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.getByRole('listbox')).toBeInTheDocument();
  });

  it('Escape closes, clears the search and gives the focus back to the trigger', async () => {
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    const { trigger } = setup();
    await openWithKeyboard(trigger);
    await userEvent.keyboard('hat{Escape}');
    window.removeEventListener('keydown', outer);
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(trigger).toHaveFocus();
    // The keys typed into the field never reached the window's own shortcuts.
    expect(outer.mock.calls.filter(([e]) => (e as KeyboardEvent).target !== trigger)).toHaveLength(0);
    await userEvent.click(trigger);
    expect(screen.getByPlaceholderText('Search...')).toHaveValue('');
  });

  it('picks with the mouse and closes on a press outside', async () => {
    const { trigger, onChange } = setup();
    await userEvent.click(trigger);
    await userEvent.click(screen.getByText('Hatton National Bank'));
    expect(onChange).toHaveBeenCalledWith('hnb');
    await userEvent.click(trigger);
    await userEvent.click(document.body);
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
  });

  it('a disabled drop-down never opens and never calls onChange', async () => {
    const { trigger, onChange } = setup({ disabled: true });
    await userEvent.click(trigger);
    trigger.focus();
    await userEvent.keyboard('{ArrowDown}{Enter} ');
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(onChange).not.toHaveBeenCalled();
    expect(trigger.closest('.custom-select-container')).toHaveClass('disabled');
  });

  it('a portalled menu sits in the body, fixed below the trigger', async () => {
    function Host() {
      const [v, setV] = useState('boc');
      return (
        <div style={{ overflow: 'hidden' }} data-testid="clip">
          <CustomSelect value={v} options={BANKS} onChange={setV} portalMenu />
        </div>
      );
    }
    render(<Host />);
    const trigger = screen.getByRole('combobox');
    trigger.getBoundingClientRect = () => ({ top: 100, bottom: 132, left: 40, right: 240, width: 200, height: 32, x: 40, y: 100, toJSON: () => ({}) });
    await userEvent.click(trigger);
    const menu = document.querySelector<HTMLElement>('.custom-select-menu-portal')!;
    expect(screen.getByTestId('clip')).not.toContainElement(menu);
    expect(menu.style.position).toBe('fixed');
    expect(menu.style.top).toBe('135px');
    expect(menu.style.left).toBe('40px');
    expect(menu.style.width).toBe('200px');
    await userEvent.click(screen.getByText('Sampath Bank'));
    expect(trigger).toHaveTextContent('Sampath Bank');
  });
});
