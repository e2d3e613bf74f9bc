import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChequeRow } from '../app/chequeForm';
import { installFakeBridge } from '../test/fakeBridge';
import VoucherCreateDialog, { LIST_ESCAPE_GRACE_MS } from './VoucherCreateDialog';
import VoucherViewDialog from './VoucherViewDialog';
import type { VoucherData } from './voucher';

const t = (key: string, values?: Record<string, string | number>) => (values ? `${key} ${JSON.stringify(values)}` : key);
const cheque: ChequeRow = { id: 7, date: '2026-12-20', payee: 'Sunil Perera', bank: 'BOC', chequeNo: '000123', amount: 1500, isCancelled: false, createdAt: '' };
const branding = JSON.stringify({ companyName: 'Acme Ltd' });

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

function open(handlers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const bridge = installFakeBridge({ get_app_setting: () => branding, ...handlers });
  const onSaved = vi.fn();
  const onClose = vi.fn();
  const onPopup = vi.fn();
  render(<VoucherCreateDialog t={t} cheque={cheque} vouchers={{ 3: { vchNo: 'X' } as VoucherData }} onSaved={onSaved} onClose={onClose} onPopup={onPopup} />);
  return { bridge, onSaved, onClose, onPopup };
}

// The first description takes the focus (its text selected) 70 ms after opening.
const openedFocus = () => waitFor(() => expect(screen.getAllByPlaceholderText('paymentDescription')[0]).toHaveFocus());

const fillLines = async (...lines: [string, string][]) => {
  const user = userEvent.setup();
  await openedFocus();
  for (let i = 0; i < lines.length; i++) {
    if (i > 0) await user.click(screen.getByText('btnAddLine'));
    await user.type(screen.getAllByPlaceholderText('paymentDescription')[i], lines[i][0]);
    fireEvent.change(screen.getAllByPlaceholderText('amount')[i], { target: { value: lines[i][1] } });
  }
  return user;
};

describe('the voucher creation dialog', () => {
  it('corrects while typing and allows Create and Print only once the lines add up', async () => {
    open({});
    const user = await fillLines(['pety cash ', '1000']);
    expect(screen.getByPlaceholderText('paymentDescription')).toHaveValue('Petty Cash ');
    expect(screen.getByText('btnCreateAndPrint')).toBeDisabled();
    expect(screen.getByText(/totalAmount: Rs. 1,000.00/)).toHaveClass('is-unbalanced');
    await user.click(screen.getByText('btnAddLine'));
    fireEvent.change(screen.getAllByPlaceholderText('amount')[1], { target: { value: '500' } });
    expect(screen.getByText('btnCreateAndPrint')).toBeEnabled();
    expect(screen.getByText(/totalAmount: Rs. 1,500.00/)).toHaveClass('is-balanced');
  });

  it('stores the voucher, prints it and says it was printed', async () => {
    const { bridge, onSaved, onClose, onPopup } = open({ save_payment_voucher: () => null, 'plugin:printing|print_pdf': () => null });
    const user = await fillLines(['stat ', '1500']);
    await user.click(screen.getByText('btnCreateAndPrint'));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const [saved] = bridge.callsOf('save_payment_voucher');
    expect(saved.chequeId).toBe(7);
    expect(saved.data).toMatchObject({ payee: 'Sunil Perera', amount: 1500, lines: [{ desc: 'Stationery', amt: '1500' }], totalAmt: 1500 });
    expect((saved.data as VoucherData).vchNo).toMatch(/^ACM-\d{6}$/);
    expect(bridge.callsOf('plugin:printing|print_pdf')).toHaveLength(1);
    expect(onSaved).toHaveBeenCalledWith(7, saved.data);
    expect(onPopup).toHaveBeenCalledWith(expect.objectContaining({ type: 'success', title: 'voucherSavedTitle' }));
  });

  it('tells a voucher that was saved but not printed apart from one that was printed', async () => {
    const { onSaved, onPopup } = open({ save_payment_voucher: () => null, 'plugin:printing|print_pdf': () => Promise.reject('Printer not found') });
    const user = await fillLines(['Rent', '1500']);
    await user.click(screen.getByText('btnCreateAndPrint'));
    await waitFor(() => expect(onPopup).toHaveBeenCalled());
    expect(onSaved).toHaveBeenCalled();
    expect(onPopup.mock.calls[0][0]).toMatchObject({ type: 'error', title: 'voucherSavedTitle' });
    expect(onPopup.mock.calls[0][0].message).toContain('voucherNotPrintedMsg');
  });

  it('prints nothing when the voucher could not be stored', async () => {
    const { bridge, onSaved, onClose, onPopup } = open({ save_payment_voucher: () => Promise.reject('disk I/O error'), 'plugin:printing|print_pdf': () => null });
    const user = await fillLines(['Rent', '1500']);
    await user.click(screen.getByText('btnCreateAndPrint'));
    await waitFor(() => expect(onPopup).toHaveBeenCalledWith({ type: 'error', title: 'voucherErrorTitle', message: 'voucherSaveFailedMsg' }));
    expect(bridge.callsOf('plugin:printing|print_pdf')).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('offers suggestions that the keyboard chooses, and Enter moves to the amount', async () => {
    open({});
    const user = userEvent.setup();
    const desc = screen.getByPlaceholderText('paymentDescription');
    await openedFocus();
    await user.type(desc, 'statio');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toContain('Stationery');
    await user.keyboard('{ArrowDown}');
    expect(screen.getAllByRole('option')[0]).toHaveAttribute('aria-selected', 'true');
    await user.keyboard('{Enter}');
    expect(desc).toHaveValue('Stationery ');
    await user.keyboard('{Backspace}{Enter}');
    expect(screen.getByPlaceholderText('amount')).toHaveFocus();
  });
});

describe('Escape in a description field', () => {
  // What the reports dialog sees of each Escape: one that is not marked handled closes its next layer.
  const escapeReachesDialog = () => {
    let reached = false;
    const listen = (e: KeyboardEvent) => (reached = !e.defaultPrevented);
    window.addEventListener('keydown', listen);
    fireEvent.keyDown(screen.getAllByPlaceholderText('paymentDescription')[0], { key: 'Escape' });
    window.removeEventListener('keydown', listen);
    return reached;
  };
  const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

  it('goes on to the dialog from the focused field that shows no suggestions', async () => {
    open({});
    await openedFocus();
    expect(escapeReachesDialog()).toBe(true);
  });

  it('closes shown suggestions alone, and is still theirs for 180 ms after they went', async () => {
    open({});
    const user = userEvent.setup();
    await openedFocus();
    await user.type(screen.getByPlaceholderText('paymentDescription'), 'statio');
    expect(screen.getAllByRole('option').length).toBeGreaterThan(0);
    expect(escapeReachesDialog()).toBe(false);
    expect(screen.queryByRole('option')).toBeNull();
    expect(escapeReachesDialog()).toBe(false);
    await pause(LIST_ESCAPE_GRACE_MS + 40);
    expect(escapeReachesDialog()).toBe(true);
  });

  it('counts suggestions that typing took away as hidden at that moment', async () => {
    open({});
    const user = userEvent.setup();
    await openedFocus();
    await user.type(screen.getByPlaceholderText('paymentDescription'), 'statio');
    expect(screen.getAllByRole('option').length).toBeGreaterThan(0);
    await user.type(screen.getByPlaceholderText('paymentDescription'), 'nery ');
    expect(screen.queryByRole('option')).toBeNull();
    expect(escapeReachesDialog()).toBe(false);
    await pause(LIST_ESCAPE_GRACE_MS + 40);
    expect(escapeReachesDialog()).toBe(true);
  });
});

describe('the voucher view dialog', () => {
  it('shows the stored voucher and reprints it, telling a failure', async () => {
    const voucher: VoucherData = { vchNo: 'ACM-482915', date: '12/19/2026', time: '10:00', chequeDate: '2026-12-20', payee: 'Sunil', chequeNo: '000123', bank: 'BOC', amount: 1500, lines: [{ desc: 'Rent', amt: '1500' }], totalAmt: 1500 };
    let fail: (reason: unknown) => void = () => undefined;
    const printed = new Promise((_, reject) => (fail = reject));
    const bridge = installFakeBridge({ get_app_setting: () => '{}', 'plugin:printing|print_pdf': () => printed });
    const onPopup = vi.fn();
    render(<VoucherViewDialog t={t} voucher={voucher} onClose={() => undefined} onPopup={onPopup} />);
    expect(screen.getByText(/ACM-482915/)).toBeInTheDocument();
    expect(screen.getByText('Rent')).toBeInTheDocument();
    const reprint = screen.getByRole('button', { name: 'btnReprintVoucher' });
    fireEvent.click(reprint);
    // Busy until the print has ended; a second click meanwhile prints nothing more.
    await waitFor(() => expect(bridge.callsOf('plugin:printing|print_pdf')).toHaveLength(1));
    expect(reprint).toBeDisabled();
    expect(reprint).toHaveAttribute('aria-busy', 'true');
    fireEvent.click(reprint);
    fail('gone');
    await waitFor(() => expect(onPopup).toHaveBeenCalledWith({ type: 'error', title: 'voucherErrorTitle', message: 'voucherPdfFailedMsg' }));
    await waitFor(() => expect(reprint).toBeEnabled());
    expect(reprint).not.toHaveAttribute('aria-busy');
    expect(bridge.callsOf('plugin:printing|print_pdf')).toHaveLength(1);
  });
});
