import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ChequeRow } from '../app/chequeForm';
import { installFakeBridge } from '../test/fakeBridge';
import { useVoucherSlots } from './useVoucherSlots';
import type { VoucherData, VoucherMap } from './voucher';

const t = (key: string) => key;
const row = (id: number): ChequeRow => ({ id, date: '2026-12-20', payee: `P${id}`, bank: 'BOC', chequeNo: String(id), amount: 100, isCancelled: false, createdAt: '' });
let escape: () => boolean = () => false;

function Host({ vouchers }: { vouchers: VoucherMap }) {
  const { slots, dialogs } = useVoucherSlots({ t, logo: '', onPopup: vi.fn(), vouchers, onVoucherSaved: vi.fn() });
  escape = slots.escapeLayer;
  return (
    <div>
      <div data-testid="row1">{slots.rowActions(row(1), undefined)}</div>
      <div data-testid="row2">{slots.rowActions(row(2), undefined)}</div>
      {dialogs}
    </div>
  );
}

describe('the voucher actions of the reports dialog', () => {
  it('offers Create for a cheque without a voucher and View for one with, and Escape closes one layer', async () => {
    installFakeBridge({ get_app_setting: () => '{}' });
    render(<Host vouchers={{ 2: { vchNo: 'ACM-000002', payee: 'P2', lines: [], amount: 100 } as unknown as VoucherData }} />);
    expect(screen.getByTestId('row2').querySelector('button')).toHaveAttribute('title', 'viewVoucherTooltip');
    expect(screen.getByTestId('row1').querySelector('button')).toHaveAttribute('title', 'createVoucherTooltip');

    fireEvent.click(screen.getByTestId('row1').querySelector('button')!);
    expect(screen.getByRole('dialog', { name: 'createPaymentVoucher' })).toBeInTheDocument();
    act(() => expect(escape()).toBe(true));
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(screen.getByTestId('row2').querySelector('button')!);
    expect(screen.getByText(/ACM-000002/)).toBeInTheDocument();
    act(() => expect(escape()).toBe(true));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(escape()).toBe(false);
  });
});

describe('a restored voucher of the wrong shape', () => {
  it('is shown as text in the view dialog', () => {
    installFakeBridge({ get_app_setting: () => '{}' });
    const odd = { vchNo: 12, payee: { name: 'Nimal' }, bank: null, chequeNo: ['7'], amount: '250.5', lines: [null, { desc: 5, amt: { x: 1 } }, 'text'], totalAmt: 'lots' };
    render(<Host vouchers={{ 2: odd as unknown as VoucherData }} />);
    fireEvent.click(screen.getByTestId('row2').querySelector('button')!);
    const dialog = screen.getByRole('dialog');
    expect(dialog).toHaveTextContent('— 12');
    expect(dialog).toHaveTextContent('{"name":"Nimal"}');
    expect(dialog).toHaveTextContent('["7"]');
    expect(dialog).toHaveTextContent('Rs. 250.50');
    expect(screen.getAllByRole('row')).toHaveLength(5);
    expect(dialog.querySelector('tfoot')).toHaveTextContent('Rs. 0.00');
  });
});

function Footer() {
  const { slots } = useVoucherSlots({ t, logo: '', onPopup: vi.fn(), vouchers: {}, onVoucherSaved: vi.fn() });
  return <div>{slots.chequeFooter([row(1), row(2)])}</div>;
}

describe('the reports dialog PDF buttons', () => {
  it('are busy from the click until the save is done, the clicked one showing it, and start nothing meanwhile', async () => {
    let choose: (path: string | null) => void = () => undefined;
    const bridge = installFakeBridge({ 'plugin:dialog|save': () => new Promise((resolve) => (choose = resolve)), 'plugin:fs|write_file': () => null });
    render(<Footer />);
    const exportButton = screen.getByRole('button', { name: 'btnExportPdf' });
    const printButton = screen.getByRole('button', { name: 'btnPrintReport' });
    fireEvent.click(exportButton);
    await waitFor(() => expect(bridge.callsOf('plugin:dialog|save')).toHaveLength(1));
    expect(exportButton).toBeDisabled();
    expect(exportButton).toHaveAttribute('aria-busy', 'true');
    expect(printButton).toBeDisabled();
    expect(printButton).not.toHaveAttribute('aria-busy');
    fireEvent.click(printButton);
    await act(async () => choose('/home/clerk/register.pdf'));
    await waitFor(() => expect(exportButton).toBeEnabled());
    expect(exportButton).not.toHaveAttribute('aria-busy');
    expect(bridge.callsOf('plugin:fs|write_file')).toHaveLength(1);
    expect(bridge.callsOf('plugin:printing|print_pdf')).toEqual([]);
  });
});
