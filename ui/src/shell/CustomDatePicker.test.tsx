import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import CustomDatePicker from './CustomDatePicker';
import { placeCalendar } from './datePlacement';

const cell = (date: string) => document.querySelector<HTMLButtonElement>(`.day-cell[data-date="${date}"]`)!;
const title = () => screen.getByTitle('Click to select Year / Month');

describe('CustomDatePicker', () => {
  beforeEach(() => {
    // Only the clock is fixed; timers stay real for user-event.
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 10, 9, 30)); // 10 March 2026
  });
  afterEach(() => vi.useRealTimers());

  it('with minDate today blocks yesterday by click and Enter, but Today still works', async () => {
    const onChange = vi.fn();
    render(<CustomDatePicker value="" onChange={onChange} minDate="2026-03-10" defaultOpen />);
    const yesterday = cell('2026-03-09');
    expect(yesterday).toBeDisabled();
    expect(yesterday).toHaveClass('disabled-day');
    await userEvent.click(yesterday);
    expect(onChange).not.toHaveBeenCalled();

    await userEvent.keyboard('{ArrowLeft}');
    expect(cell('2026-03-09')).toHaveClass('keyboard-focused');
    await userEvent.keyboard('{Enter}');
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Today' }));
    expect(onChange).toHaveBeenCalledWith('2026-03-10');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('offers Clear only when clearable', async () => {
    const onChange = vi.fn();
    const { unmount } = render(<CustomDatePicker value="2026-03-02" onChange={onChange} defaultOpen />);
    await userEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onChange).toHaveBeenCalledWith('');
    unmount();
    render(<CustomDatePicker value="2026-03-02" onChange={onChange} defaultOpen clearable={false} />);
    expect(screen.queryByRole('button', { name: 'Clear' })).not.toBeInTheDocument();
  });

  it('31 January then Next puts the cursor on the last day of February', async () => {
    render(<CustomDatePicker value="2028-01-31" onChange={() => {}} defaultOpen />);
    expect(title()).toHaveTextContent('January 2028');
    await userEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(title()).toHaveTextContent('February 2028');
    expect(cell('2028-02-29')).toHaveClass('keyboard-focused');
  });

  it('moves the cursor with the arrows across month and year ends, and Enter chooses it', async () => {
    const onChange = vi.fn();
    render(<CustomDatePicker value="2025-12-30" onChange={onChange} defaultOpen />);
    await userEvent.keyboard('{ArrowRight}{ArrowRight}{ArrowDown}');
    expect(title()).toHaveTextContent('January 2026');
    await userEvent.keyboard('{ArrowUp}{Enter}');
    expect(onChange).toHaveBeenCalledWith('2026-01-01');
  });

  it('walks the years and months views and lands on the chosen month', async () => {
    render(<CustomDatePicker value="2026-03-05" onChange={() => {}} defaultOpen />);
    await userEvent.click(title());
    expect(title()).toHaveTextContent('2016 - 2027');
    await userEvent.click(screen.getByRole('button', { name: 'Previous' }));
    expect(title()).toHaveTextContent('2004 - 2015');
    await userEvent.click(screen.getByRole('button', { name: '2011' }));
    expect(title()).toHaveTextContent('2011');
    await userEvent.click(screen.getByRole('button', { name: 'Sep' }));
    expect(title()).toHaveTextContent('September 2011');
    // The week starts on Sunday: 1 September 2011 was a Thursday, so four days of August lead.
    expect(document.querySelectorAll('.day-cell.other-month')).toHaveLength(4);
  });

  it('keeps the month within January to December on the keyboard', async () => {
    render(<CustomDatePicker value="2026-02-05" onChange={() => {}} defaultOpen />);
    await userEvent.click(title());
    await userEvent.keyboard('{Enter}'); // years -> months
    await userEvent.keyboard('{ArrowUp}{ArrowLeft}');
    await userEvent.keyboard('{Enter}');
    expect(title()).toHaveTextContent('January 2026');
  });

  it('reads an unreadable value as no date, on the current month', async () => {
    render(<CustomDatePicker value="2026-13-01" onChange={() => {}} />);
    expect(screen.getByRole('button', { name: /2026-13-01/ })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /2026-13-01/ }));
    expect(title()).toHaveTextContent('March 2026');
    expect(document.querySelector('.day-cell.selected')).toBeNull();
  });

  it('never opens when disabled', async () => {
    render(<CustomDatePicker value="" onChange={() => {}} disabled />);
    await userEvent.click(screen.getByText('Select Date'));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });
});

describe('placeCalendar', () => {
  const win = { width: 1000, height: 700 };
  const size = { width: 255, height: 320 };
  const field = (top: number, left = 100) => ({ top, bottom: top + 32, left });

  it.each([
    // label, field top, dropUp, expected up, expected top
    ['room below', 100, false, false, 138],
    ['near the bottom, more room above', 600, false, true, 274],
    ['dropUp with room above', 400, true, true, 74],
    ['dropUp without room above but more below', 100, true, false, 138],
  ])('%s', (_label, top, dropUp, up, expectedTop) => {
    const p = placeCalendar(field(top), size, win, dropUp);
    expect(p.up).toBe(up);
    expect(p.top).toBe(expectedTop);
    expect(p.maxHeight).toBeNull();
  });

  it('opens downwards near the bottom while it still fits below', () => {
    const p = placeCalendar(field(330), size, win, false);
    expect(p.up).toBe(false);
  });

  it('with no room either way opens towards the larger side, clamped into the window', () => {
    const p = placeCalendar(field(150), size, { width: 1000, height: 400 }, false);
    expect(p.up).toBe(false);
    expect(p.top).toBe(400 - 320 - 8);
  });

  it('limits a calendar taller than the window and keeps it inside', () => {
    const p = placeCalendar(field(200, 900), { width: 255, height: 800 }, win, false);
    expect(p.maxHeight).toBe(684);
    expect(p.top).toBe(8);
    expect(p.left).toBe(1000 - 255 - 8);
  });
});
