import { describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ChequeRow } from '../app/chequeForm';
import { deferred } from '../test/fakeRegister';
import { translatorFor } from '../i18n';
import { installFakeBridge } from '../test/fakeBridge';
import type { PopupRequest } from '../shell/CustomPopup';
import ReportsModal from './ReportsModal';

const t = translatorFor('en');
const minutesAgo = (m: number) => new Date(Date.now() - m * 60_000).toISOString();
const cheque = (over: Partial<ChequeRow>): ChequeRow => ({
  id: 1,
  date: '2026-12-24',
  payee: 'Nimal Stores',
  bank: 'BOC',
  chequeNo: '000123',
  amount: 1250.5,
  isCancelled: false,
  createdAt: minutesAgo(1),
  ...over,
});

function setup(rows: ChequeRow[], handlers: Record<string, (a: Record<string, unknown>) => unknown> = {}, props: Record<string, unknown> = {}) {
  let pinSet = true;
  const bridge = installFakeBridge({
    get_cheques_range: () => rows,
    get_payee_bank_stats: () => [],
    get_saved_payees: () => [],
    get_deleted_payees: () => [],
    get_history_payees: () => [],
    get_vouchers: () => ({}),
    perf_mark: () => false,
    master_pin_status: () => ({ isSet: pinSet, needsUpgrade: false, signedRecoveryAvailable: true, lockedSeconds: 0 }),
    set_master_pin: () => {
      pinSet = true;
      return null;
    },
    ...handlers,
  });
  const popups: (PopupRequest | null)[] = [];
  const onPopup = vi.fn((p: PopupRequest | null) => popups.push(p));
  const onClose = vi.fn();
  const onRefreshRecords = vi.fn();
  const onUpdatePayees = vi.fn();
  const view = render(
    <ReportsModal t={t} logo="" onClose={onClose} onPopup={onPopup} onRefreshRecords={onRefreshRecords} onUpdatePayees={onUpdatePayees} {...props} />,
  );
  return {
    bridge,
    popups,
    lastPopup: () => popups.filter(Boolean).at(-1) as PopupRequest,
    onClose,
    onRefreshRecords,
    onUpdatePayees,
    setPinSet: (v: boolean) => (pinSet = v),
    ...view,
  };
}

const table = () => screen.getByRole('table');

describe('ReportsModal: cheque records', () => {
  it("loads today's rows and drops an older range answer that arrives late", async () => {
    const first = deferred<ChequeRow[]>();
    const answers = [first.promise, Promise.resolve([cheque({ id: 7, chequeNo: '000777' })])];
    const { bridge } = setup([], { get_cheques_range: () => answers.shift() });
    const today = bridge.callsOf('get_cheques_range')[0];
    expect(today.from).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect(today.to).toBe(today.from);
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    await waitFor(() => expect(bridge.callsOf('get_cheques_range').at(-1)).toEqual({ from: null, to: null }));
    expect(await within(table()).findByText('000777')).toBeInTheDocument();
    await act(async () => first.resolve([cheque({ id: 8, chequeNo: '000888' })]));
    expect(within(table()).queryByText('000888')).toBeNull();
    expect(within(table()).getByText('000777')).toBeInTheDocument();
  });

  it('strikes cancelled rows, totals apart, and shows Delete only inside the five minutes', async () => {
    setup([
      cheque({ id: 1, chequeNo: 'A1', createdAt: minutesAgo(1), amount: 1000 }),
      cheque({ id: 2, chequeNo: 'B2', createdAt: minutesAgo(7), amount: 2000.125 }),
      cheque({ id: 3, chequeNo: 'C3', isCancelled: true, amount: 50 }),
    ]);
    const rowOf = async (no: string) => (await within(table()).findByText(no)).closest('tr') as HTMLElement;
    expect(within(await rowOf('A1')).getByTitle('Delete Cheque (Available within 5 mins)')).toBeInTheDocument();
    expect(within(await rowOf('B2')).queryByTitle(/Delete Cheque/)).toBeNull();
    const cancelled = await rowOf('C3');
    expect(cancelled).toHaveClass('rpt-row-cancelled');
    expect(within(cancelled).getByText('C3')).toHaveStyle({ textDecoration: 'line-through' });
    expect(within(cancelled).getByText('Cancelled')).toBeInTheDocument();
    expect(within(cancelled).queryByRole('button')).toBeNull();
    const footer = document.querySelector('.rpt-totals') as HTMLElement;
    expect(footer).toHaveTextContent('Cheques: 3');
    expect(footer).toHaveTextContent('Cancelled: 1');
    expect(footer).toHaveTextContent('Active: Rs. 3,000.125');
    expect(footer).toHaveTextContent('Cancelled: Rs. 50.00');
  });

  it('cancels after the confirmation, once, and marks the row in place', async () => {
    const rows = [cheque({ id: 4, chequeNo: '000444' })];
    const { bridge, lastPopup, onRefreshRecords } = setup(rows, { update_cheque_status: () => null });
    fireEvent.click(await within(table()).findByTitle('Cancel Cheque'));
    const confirm = lastPopup();
    expect(confirm.message).toBe(
      'Are you sure you want to cancel this cheque? This status will be marked as Cancelled in reports. (Cheque No: 000444)',
    );
    // Enter may confirm twice: one change of the register.
    await act(async () => {
      confirm.onConfirm?.();
      confirm.onConfirm?.();
    });
    await waitFor(() => expect(lastPopup().title).toBe('Cheque Cancelled'));
    expect(bridge.callsOf('update_cheque_status')).toEqual([{ id: 4, isCancelled: true }]);
    expect(onRefreshRecords).toHaveBeenCalledTimes(1);
    expect(within(table()).getByText('000444').closest('tr')).toHaveClass('rpt-row-cancelled');
  });

  it('a failed cancel says so under the database error title', async () => {
    const { lastPopup } = setup([cheque({})], { update_cheque_status: () => Promise.reject('disk I/O error') });
    fireEvent.click(await within(table()).findByTitle('Cancel Cheque'));
    await act(async () => lastPopup().onConfirm?.());
    await waitFor(() => expect(lastPopup()).toMatchObject({ type: 'error', title: 'Database Error', message: 'Failed to update database.' }));
  });

  it('windows a long register', async () => {
    const rows = Array.from({ length: 400 }, (_, i) => cheque({ id: i + 1, chequeNo: String(i + 1) }));
    setup(rows);
    await waitFor(() => expect(document.querySelectorAll('tr[data-vrow]').length).toBeGreaterThan(0));
    expect(document.querySelectorAll('tr[data-vrow]').length).toBeLessThan(100);
    expect(screen.getByRole('tab', { name: /Cheque Records/ })).toHaveTextContent('400');
  });
});

describe('ReportsModal: deleting a cheque', () => {
  it('with no PIN yet: set it first, then the delete prompt; a wrong PIN stays, the right one deletes', async () => {
    const row = cheque({ id: 9, chequeNo: '000123' });
    const onDeleteCheque = vi.fn(async (_row: unknown, pin?: string) => {
      if (pin !== '246810') throw 'ERR_PIN_INVALID';
      return true;
    });
    const env = setup([row], {}, { onDeleteCheque });
    env.setPinSet(false);
    fireEvent.click(await within(table()).findByTitle(/Delete Cheque/));
    expect(await screen.findByRole('heading', { name: 'Set Master PIN' })).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText(/^New Master PIN/), { target: { value: '246810' } });
    fireEvent.change(screen.getByLabelText(/^Confirm New/), { target: { value: '246810' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));

    const prompt = await screen.findByRole('dialog', { name: 'Delete Cheque #000123?' });
    expect(env.lastPopup()).toMatchObject({ title: 'Master PIN Saved' });
    const input = within(prompt).getByPlaceholderText('Enter Master PIN');
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(within(prompt).getByRole('alert')).toHaveTextContent('Please enter the Master PIN to confirm deletion.');
    fireEvent.change(input, { target: { value: '111111' } });
    fireEvent.click(within(prompt).getByRole('button', { name: 'Verify & Delete' }));
    expect(await within(prompt).findByRole('alert')).toHaveTextContent('Invalid Master PIN! Please check and try again.');

    fireEvent.change(input, { target: { value: ' 246810 ' } });
    fireEvent.click(within(prompt).getByRole('button', { name: 'Verify & Delete' }));
    await waitFor(() => expect(env.lastPopup()).toMatchObject({ title: 'Cheque Deleted', message: 'Cheque No. "000123" deleted successfully.' }));
    expect(onDeleteCheque).toHaveBeenLastCalledWith(row, '246810');
    expect(screen.queryByRole('dialog', { name: /Delete Cheque/ })).toBeNull();
    expect(within(table()).queryByText('000123')).toBeNull();
    expect(env.onRefreshRecords).toHaveBeenCalled();
  });

  it('refuses on the page once the five minutes ran out while the prompt was open', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const onDeleteCheque = vi.fn(async () => true);
      setup([cheque({ createdAt: minutesAgo(4.9) })], {}, { onDeleteCheque });
      fireEvent.click(await within(table()).findByTitle(/Delete Cheque/));
      const prompt = await screen.findByRole('dialog', { name: /Delete Cheque/ });
      await act(() => vi.advanceTimersByTimeAsync(20_000));
      // The tick took the button away; the open prompt refuses by itself.
      expect(within(table()).queryByTitle(/Delete Cheque/)).toBeNull();
      fireEvent.change(within(prompt).getByPlaceholderText('Enter Master PIN'), { target: { value: '246810' } });
      fireEvent.click(within(prompt).getByRole('button', { name: 'Verify & Delete' }));
      expect(within(prompt).getByRole('alert')).toHaveTextContent('The 5-minute delete window has passed.');
      expect(onDeleteCheque).not.toHaveBeenCalled();
    } finally {
      vi.useRealTimers();
    }
  });

  it('Escape closes the prompt first, then the dialog', async () => {
    const { onClose } = setup([cheque({})]);
    fireEvent.click(await within(table()).findByTitle(/Delete Cheque/));
    await screen.findByRole('dialog', { name: /Delete Cheque/ });
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: /Delete Cheque/ })).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('ReportsModal: saved payees', () => {
  it('shows cards with their banks and removes a payee under the PIN', async () => {
    const env = setup([], {
      get_saved_payees: () => ['ACME Ltd', 'Ünal Traders'],
      get_history_payees: () => ['acme ltd', 'Void Co'],
      get_payee_bank_stats: () => [
        { payeeKey: 'acme ltd', bank: 'BOC', isCancelled: false, count: 2, amount: 1500 },
        { payeeKey: 'Ünal traders', bank: 'HNB', isCancelled: false, count: 1, amount: 700 },
        { payeeKey: 'void co', bank: 'HNB', isCancelled: true, count: 2, amount: 80 },
      ],
      delete_saved_payee: ({ pin }) => (pin === '246810' ? null : Promise.reject('ERR_PIN_LOCKED:300')),
    }, { savedPayeesProp: ['ACME Ltd', 'Ünal Traders'] });
    fireEvent.click(screen.getByRole('tab', { name: /Saved Payees/ }));
    await waitFor(() => expect(screen.getAllByTestId('payee-card')).toHaveLength(4));
    const [, acme, unal, voidCo] = screen.getAllByTestId('payee-card');
    expect(acme).toHaveTextContent('2 Cheque(s) Issued');
    expect(within(acme).getByTitle('BOC: 2 Cheques')).toHaveTextContent('BOC 2 chq · Rs. 1,500');
    expect(unal).toHaveTextContent('Rs. 700.00');
    expect(voidCo).toHaveTextContent('0 Cheque(s) Issued (2 Cancelled)');
    expect(voidCo).toHaveTextContent('No active cheques issued yet');
    expect(document.querySelector('.rpt-totals')).toHaveTextContent('Saved Payees: 4Total Cheques: 3Total Paid to Payees: Rs. 2,200.00');

    fireEvent.click(within(acme).getByTitle('Delete from saved list (ACME Ltd)'));
    const prompt = await screen.findByRole('dialog', { name: 'Delete Payee' });
    const input = within(prompt).getByPlaceholderText('Enter Master PIN');
    fireEvent.change(input, { target: { value: '1' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(await within(prompt).findByRole('alert')).toHaveTextContent('Try again in 5 min.');
    fireEvent.change(input, { target: { value: '246810' } });
    fireEvent.click(within(prompt).getByRole('button', { name: 'Verify & Delete' }));
    await waitFor(() => expect(env.lastPopup()).toMatchObject({ title: 'Payee Removed' }));
    expect(env.bridge.callsOf('delete_saved_payee').at(-1)).toEqual({ name: 'ACME Ltd', pin: '246810' });
    expect(env.onUpdatePayees).toHaveBeenCalledWith(['Ünal Traders']);
    expect(screen.queryByText('ACME Ltd')).toBeNull();
  });
});
