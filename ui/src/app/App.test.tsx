import { describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import App from './App';
import { localDateString } from './chequeForm';
import { FIELD_IDS } from './formFocus';
import { deferred, installRegister, ONE_PROFILE } from '../test/fakeRegister';

const byId = (id: string) => document.getElementById(id) as HTMLInputElement;

async function startApp(settings: Record<string, string> = {}, overrides = {}, { startFocus = true } = {}) {
  const register = installRegister({ printer_profiles: ONE_PROFILE, default_bank: 'BOC', ...settings }, overrides);
  render(<App />);
  // The start-up load is done when the form shows the default bank.
  await waitFor(() => expect(document.querySelector(`#${FIELD_IDS.bank} .custom-select-trigger`)).toHaveTextContent(settings.default_bank ?? 'BOC'));
  await waitFor(() => expect(register.callsOf('get_cheques_range').length).toBeGreaterThan(0));
  // 150 ms after start the bank field takes the focus.
  if (startFocus) await waitFor(() => expect(document.activeElement).toHaveClass('custom-select-trigger'));
  return register;
}

function fill({ amount = '1250.50', payee = 'nimal perera', chequeNo }: { amount?: string; payee?: string; chequeNo?: string } = {}) {
  fireEvent.change(byId(FIELD_IDS.amount), { target: { value: amount } });
  fireEvent.change(byId(FIELD_IDS.payee), { target: { value: payee } });
  if (chequeNo !== undefined) fireEvent.change(byId(FIELD_IDS.chequeNo), { target: { value: chequeNo } });
}

const pressPrint = () => fireEvent.click(byId(FIELD_IDS.printButton));
const confirmButton = () => screen.findByRole('button', { name: 'Confirm & Print' });

describe('main window start-up', () => {
  it('puts the default bank and its next cheque number into the form', async () => {
    await startApp({ default_bank: 'HNB', bank_cheque_numbers: JSON.stringify({ HNB: '000455', BOC: '12' }) });
    expect(byId(FIELD_IDS.chequeNo).value).toBe('000455');
  });

  it('falls back to the branding starting number and keeps defaults when a setting cannot be read', async () => {
    const register = await startApp({ branding_settings: JSON.stringify({ companyName: 'Silva Traders', startingChequeNo: '700001' }) });
    expect(byId(FIELD_IDS.chequeNo).value).toBe('700001');
    expect(screen.getByText('Silva Traders')).toBeInTheDocument();
    expect(register.callsOf('get_app_setting').some((a) => a.key === 'default_bank')).toBe(true);
  });

  const suggested = () => [...document.querySelectorAll('.custom-dropdown li[role="option"]')].map((li) => li.textContent);

  it('is ready before the past payees are asked for, and suggests them once they arrive', async () => {
    const past = deferred<string[]>();
    const register = await startApp({}, { get_saved_payees: () => ['Saved One'], get_history_payees: () => past.promise });
    await waitFor(() => expect(document.querySelector('.app-root')).toHaveAttribute('data-main-ready'));
    await waitFor(() => expect(register.callsOf('get_history_payees')).toHaveLength(1));
    fireEvent.focus(byId(FIELD_IDS.payee));
    expect(suggested()).toEqual(['Saved One']);
    await act(async () => past.resolve(['Past Payee', 'saved one']));
    expect(suggested()).toEqual(['Saved One', 'Past Payee']);
  });

  it('mounts the print sheets once the ready window is drawn, and keeps them', async () => {
    const rows = deferred<unknown[]>();
    const register = installRegister({ printer_profiles: ONE_PROFILE }, { get_cheques_range: () => rows.promise });
    render(<App />);
    await waitFor(() => expect(register.callsOf('get_cheques_range')).toHaveLength(1));
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(document.getElementById('printer-test-sheet')).toBeNull();
    await act(async () => rows.resolve([]));
    await waitFor(() => expect(document.getElementById('printer-test-sheet')).not.toBeNull());
    expect(document.getElementById('printer-calib-sheet')).not.toBeNull();
    expect(document.querySelector('.app-root')).toHaveAttribute('data-main-ready');
  });

  it('asks for the past payees when the payee field opens before the window is ready', async () => {
    const rows = deferred<unknown[]>();
    const register = installRegister({ printer_profiles: ONE_PROFILE }, { get_cheques_range: () => rows.promise, get_history_payees: () => ['Past Payee'] });
    render(<App />);
    await waitFor(() => expect(register.callsOf('get_cheques_range')).toHaveLength(1));
    expect(register.callsOf('get_history_payees')).toHaveLength(0);
    fireEvent.focus(byId(FIELD_IDS.payee));
    await waitFor(() => expect(suggested()).toEqual(['Past Payee']));
    expect(document.querySelector('.app-root')).not.toHaveAttribute('data-main-ready');
  });
});

describe('print flow', () => {
  it.each([
    ['an amount of 0', { amount: '0' }],
    ['an amount that rounds to 0.00', { amount: '0.001' }],
    ['a lone point', { amount: '.' }],
    ['no amount', { amount: '' }],
    ['a payee of spaces', { payee: '   ' }],
  ])('refuses %s with the required-fields message and records nothing', async (_name, values) => {
    const register = await startApp();
    fill(values);
    pressPrint();
    expect(await screen.findByText('Please fill in Cheque Date, Payee Name, and Amount.')).toBeInTheDocument();
    expect(register.callsOf('save_cheque')).toHaveLength(0);
    expect(screen.queryByRole('button', { name: 'Confirm & Print' })).toBeNull();
  });

  it('records the amount rounded to the cents that the leaf shows', async () => {
    const register = await startApp();
    fill({ amount: '12.345' });
    expect(document.querySelector('.cheque-print-wrapper .cheque-figures')).toHaveTextContent('**12.35**');
    expect(document.querySelector('.amount-words')).toHaveTextContent('twelve rupees and thirty five cents only');
    pressPrint();
    fireEvent.click(await confirmButton());
    await waitFor(() => expect(register.callsOf('save_cheque')).toHaveLength(1));
    expect(register.callsOf('save_cheque')[0].amount).toBe(12.35);
  });

  it.each([
    ['a payee that does not fit even in small type', { payee: 'w'.repeat(100) }, 'Payee Name Too Long'],
    ['an amount whose words need four lines', { amount: '777777777777.77' }, 'Amount Too Large'],
  ])('refuses %s before anything is recorded', async (_what, values, title) => {
    const register = await startApp();
    fireEvent.click(screen.getByText('Cut "Bearer"'));
    fill(values);
    pressPrint();
    expect(await screen.findByText(title)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Confirm & Print' })).toBeNull();
    expect(register.callsOf('find_cheque_no')).toHaveLength(0);
    expect(register.callsOf('save_cheque')).toHaveLength(0);
  });

  it('shows the payee as it is typed, upper-casing word starts', async () => {
    await startApp();
    fill({ payee: 'a.b. silva' });
    expect(byId(FIELD_IDS.payee).value).toBe('A.B. Silva');
  });

  it('records, prints and steps to the next number of the bank that was printed', async () => {
    const register = await startApp({ bank_cheque_numbers: JSON.stringify({ BOC: '000199', HNB: '5' }) });
    fill();
    pressPrint();
    fireEvent.click(await confirmButton());
    await waitFor(() => expect(register.callsOf('save_cheque')).toHaveLength(1));
    expect(register.callsOf('save_cheque')[0]).toEqual({
      issueDate: localDateString(),
      payee: 'Nimal Perera',
      bank: 'BOC',
      chequeNo: '000199',
      amount: 1250.5,
    });
    await waitFor(() => expect(register.callsOf('print_silent')).toHaveLength(1));
    expect(register.callsOf('print_silent')[0]).toMatchObject({ printerName: 'ChequeQueue', pageWidthMm: 210, pageHeightMm: 297 });
    await waitFor(() => expect(byId(FIELD_IDS.chequeNo).value).toBe('000200'), { timeout: 3000 });
    expect(JSON.parse(register.settings.bank_cheque_numbers)).toEqual({ BOC: '000200', HNB: '5' });
    expect(byId(FIELD_IDS.payee).value).toBe('');
    expect(byId(FIELD_IDS.amount).value).toBe('');
    expect(document.getElementById('dynamic-print-style')).toBeNull();
  });

  it('stops at the duplicate warning before anything is saved', async () => {
    const register = await startApp();
    register.cheques.push({ id: 9, date: '2026-01-05', payee: 'Kamal Stores', bank: 'BOC', chequeNo: '000300', amount: 1234567.5, isCancelled: false, createdAt: '' });
    fill({ chequeNo: '000300' });
    pressPrint();
    const message = await screen.findByText(/is already printed for BOC/);
    expect(message.textContent).toContain('Cheque No. "000300" is already printed for BOC!');
    expect(message.textContent).toContain('Payee: Kamal Stores');
    expect(message.textContent).toContain('Amount: Rs. 1,234,567.50');
    expect(register.callsOf('save_cheque')).toHaveLength(0);
  });

  it("shows the register's refusal as its sentence and prints nothing", async () => {
    const register = await startApp({}, { find_cheque_no: () => null });
    register.cheques.push({ id: 1, date: '2026-01-05', payee: 'X', bank: 'BOC', chequeNo: '77', amount: 5, isCancelled: true, createdAt: '' });
    fill({ chequeNo: '77' });
    pressPrint();
    fireEvent.click(await confirmButton());
    expect(await screen.findByText('This cheque number (77) has already been printed for BOC.')).toBeInTheDocument();
    expect(screen.getByText('Database Error')).toBeInTheDocument();
    await new Promise((r) => setTimeout(r, 700));
    expect(register.callsOf('print_silent')).toHaveLength(0);
    expect(byId(FIELD_IDS.payee).value).toBe('Nimal Perera');
  });

  it('records one cheque however often Print is pressed while a slow print runs', async () => {
    const slow = deferred<string>();
    const register = await startApp({}, { print_silent: () => slow.promise });
    fill();
    pressPrint();
    fireEvent.click(await confirmButton());
    await waitFor(() => expect(register.callsOf('print_silent')).toHaveLength(1));
    // Well past the save, with the print still running and the form still filled in (a number
    // left empty, so no duplicate check stands in the way): every way of printing again.
    await act(() => new Promise((r) => setTimeout(r, 1400)));
    pressPrint();
    fireEvent.keyDown(window, { key: 'Enter', ctrlKey: true });
    fireEvent.keyDown(document.body, { key: 'Enter' });
    await act(() => new Promise((r) => setTimeout(r, 200)));
    const again = screen.queryByRole('button', { name: 'Confirm & Print' });
    if (again) fireEvent.click(again);
    await act(() => new Promise((r) => setTimeout(r, 100)));
    expect(register.callsOf('save_cheque')).toHaveLength(1);
    slow.resolve('ok');
    await waitFor(() => expect(byId(FIELD_IDS.payee).value).toBe(''), { timeout: 3000 });
    expect(register.callsOf('save_cheque')).toHaveLength(1);
  }, 10_000);

  it('steps the number of the bank that was printed, even when the form moved on meanwhile', async () => {
    const slow = deferred<string>();
    const register = await startApp({ bank_cheque_numbers: JSON.stringify({ BOC: '41', HNB: '5' }) }, { print_silent: () => slow.promise });
    fill();
    pressPrint();
    fireEvent.click(await confirmButton());
    await waitFor(() => expect(register.callsOf('print_silent')).toHaveLength(1));
    fireEvent.click(document.querySelector(`#${FIELD_IDS.bank} .custom-select-trigger`)!);
    fireEvent.mouseDown(await screen.findByText('HNB', { selector: '.custom-select-item, .custom-select-item *' }));
    await waitFor(() => expect(byId(FIELD_IDS.chequeNo).value).toBe('5'));
    slow.resolve('ok');
    await waitFor(() => expect(byId(FIELD_IDS.chequeNo).value).toBe('42'), { timeout: 3000 });
    expect(document.querySelector(`#${FIELD_IDS.bank} .custom-select-trigger`)).toHaveTextContent('BOC');
    expect(JSON.parse(register.settings.bank_cheque_numbers)).toEqual({ BOC: '42', HNB: '5' });
  }, 10_000);

  describe('when nothing reaches the printer', () => {
    const failing = () => {
      let silent: () => unknown = () => {
        throw 'ERR_PRINTER_UNAVAILABLE';
      };
      const overrides = {
        print_silent: () => silent(),
        'plugin:printing|print_dialog': () => {
          throw 'ERR_PRINT_CANCELLED';
        },
      };
      return { overrides, mend: () => (silent = () => 'SUCCEEDED') };
    };
    const numbers = JSON.stringify({ BOC: '000199' });

    it('says the cheque was recorded but not printed and keeps the form on it', async () => {
      const { overrides } = failing();
      const register = await startApp({ bank_cheque_numbers: numbers }, overrides);
      fill();
      pressPrint();
      fireEvent.click(await confirmButton());
      expect(await screen.findByText('Cheque Not Printed', {}, { timeout: 3000 })).toBeInTheDocument();
      const message = document.querySelector('.vk-popup-message')!.textContent!;
      expect(message).toContain('The printer "ChequeQueue" is not available. It may have been removed from this computer');
      expect(message).toContain('The print dialog was cancelled.');
      expect(message).not.toMatch(/ERR_/);
      expect(register.callsOf('log_system_error').map((a) => a.message)).toContain(
        'Cheque 000199 for BOC was recorded but not printed: ERR_PRINTER_UNAVAILABLE; ERR_PRINT_CANCELLED',
      );
      expect(byId(FIELD_IDS.payee).value).toBe('Nimal Perera');
      expect(byId(FIELD_IDS.chequeNo).value).toBe('000199');
      expect(register.settings.bank_cheque_numbers).toBe(numbers);
      // Its own record is no duplicate.
      expect(byId(FIELD_IDS.chequeNo)).not.toHaveClass('cheque-no-duplicate');
      expect(register.callsOf('save_cheque')).toHaveLength(1);
    });

    it('prints the same leaf again from the message without a second record, then steps on', async () => {
      const { overrides, mend } = failing();
      const register = await startApp({ bank_cheque_numbers: numbers }, overrides);
      fill();
      pressPrint();
      fireEvent.click(await confirmButton());
      const again = await screen.findByRole('button', { name: 'Print Again' }, { timeout: 3000 });
      mend();
      fireEvent.click(again);
      await waitFor(() => expect(byId(FIELD_IDS.chequeNo).value).toBe('000200'), { timeout: 3000 });
      expect(register.callsOf('print_silent')).toHaveLength(2);
      expect(register.callsOf('save_cheque')).toHaveLength(1);
      expect(JSON.parse(register.settings.bank_cheque_numbers)).toEqual({ BOC: '000200' });
    });

    it('prints it again through Print without a duplicate refusal or a second record', async () => {
      const { overrides, mend } = failing();
      const register = await startApp({ bank_cheque_numbers: numbers }, overrides);
      fill();
      pressPrint();
      fireEvent.click(await confirmButton());
      await screen.findByText('Cheque Not Printed', {}, { timeout: 3000 });
      fireEvent.click(within(document.querySelector<HTMLElement>('.modal-overlay')!).getByRole('button', { name: 'Close' }));
      mend();
      pressPrint();
      fireEvent.click(await confirmButton());
      await waitFor(() => expect(byId(FIELD_IDS.chequeNo).value).toBe('000200'), { timeout: 3000 });
      expect(screen.queryByText('Duplicate Cheque Number')).toBeNull();
      expect(register.callsOf('save_cheque')).toHaveLength(1);
      expect(register.callsOf('print_silent')).toHaveLength(2);
    }, 10_000);

    it('records a changed cheque as a new one', async () => {
      const { overrides } = failing();
      const register = await startApp({}, overrides);
      fill();
      pressPrint();
      fireEvent.click(await confirmButton());
      await screen.findByText('Cheque Not Printed', {}, { timeout: 3000 });
      fireEvent.click(within(document.querySelector<HTMLElement>('.modal-overlay')!).getByRole('button', { name: 'Close' }));
      fill({ payee: 'another payee' });
      pressPrint();
      fireEvent.click(await confirmButton());
      await waitFor(() => expect(register.callsOf('save_cheque')).toHaveLength(2));
    }, 10_000);
  });

  it('records an empty number as N/A and stores no next number', async () => {
    const register = await startApp();
    fill();
    pressPrint();
    fireEvent.click(await confirmButton());
    await waitFor(() => expect(register.callsOf('save_cheque')).toHaveLength(1));
    expect(register.callsOf('save_cheque')[0].chequeNo).toBe('N/A');
    await waitFor(() => expect(byId(FIELD_IDS.payee).value).toBe(''), { timeout: 3000 });
    expect(register.settings.bank_cheque_numbers).toBeUndefined();
  });

  it('opens the printer set-up instead of the confirmation when no profile exists', async () => {
    const register = await startApp({ printer_profiles: JSON.stringify({ version: 1, defaultId: '', notice: '', layoutBase: null, profiles: [] }) });
    fill();
    pressPrint();
    expect(await screen.findByRole('dialog', { name: 'Printer Setup' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Confirm & Print' })).toBeNull();
    expect(register.callsOf('save_cheque')).toHaveLength(0);
  });

  it('never confirms on Enter while the focus is on Cancel', async () => {
    const register = await startApp();
    fill();
    pressPrint();
    const cancel = await screen.findByRole('button', { name: 'Cancel' });
    // after the popup's own focus moves and past the 120 ms guard
    await waitFor(() => expect(document.activeElement?.tagName).toBe('BUTTON'));
    await act(() => new Promise((r) => setTimeout(r, 80)));
    await act(() => new Promise((r) => setTimeout(r, 150)));
    cancel.focus();
    expect(cancel).toHaveFocus();
    fireEvent.keyDown(cancel, { key: 'Enter' });
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(register.callsOf('save_cheque')).toHaveLength(0);
  });

  it('confirms on an Enter that reaches the window once the popup has been up 120 ms', async () => {
    const register = await startApp();
    fill();
    pressPrint();
    await confirmButton();
    await waitFor(() => expect(document.activeElement?.tagName).toBe('BUTTON'));
    await act(() => new Promise((r) => setTimeout(r, 150)));
    (document.activeElement as HTMLElement).blur();
    fireEvent.keyDown(window, { key: 'Enter' });
    fireEvent.keyDown(window, { key: 'Enter' });
    await waitFor(() => expect(register.callsOf('save_cheque')).toHaveLength(1));
    await act(() => new Promise((r) => setTimeout(r, 100)));
    expect(register.callsOf('save_cheque')).toHaveLength(1);
  });
});

describe('history list', () => {
  it('lists all cheques with Show All and narrows again when a date is chosen', async () => {
    const register = await startApp();
    register.cheques.push(
      { id: 1, date: '2020-01-02', payee: 'Old Payee', bank: 'BOC', chequeNo: '1', amount: 10, isCancelled: false, createdAt: '2020-01-01T10:00:00Z' },
      { id: 2, date: localDateString(), payee: 'New Payee', bank: 'HNB', chequeNo: '2', amount: 2500, isCancelled: true, createdAt: '' },
    );
    fireEvent.click(screen.getByRole('button', { name: 'Show All' }));
    await screen.findByText('Old Payee');
    expect(register.callsOf('get_cheques_range').at(-1)).toEqual({ from: null, to: null });
    const rows = document.querySelectorAll('tbody tr[data-vrow]');
    expect(rows).toHaveLength(2);
    // newest first, numbered from the top down; cancelled shown as such
    expect(rows[0].textContent).toContain('New Payee');
    expect(rows[0].firstElementChild?.textContent).toBe('2');
    expect(rows[0].textContent).toContain('Cancelled');
    expect(rows[1].textContent).toContain('20-01-01');
    fireEvent.click(screen.getByRole('button', { name: 'Filter' }));
    await waitFor(() => expect(screen.queryByText('Old Payee')).toBeNull());
    expect(register.callsOf('get_cheques_range').at(-1)).toEqual({ from: localDateString(), to: localDateString() });
  });
  it('draws the first rows of all while the rest is read, numbered from the whole list; a failed read brings back the list before', async () => {
    const register = await startApp();
    const cheque = (id: number, date: string) => ({ id, date, payee: `Payee ${id}`, bank: 'BOC', chequeNo: String(id), amount: 10, isCancelled: false, createdAt: '' });
    register.cheques.push(cheque(1, '2020-01-02'), cheque(2, '2020-01-03'), cheque(3, localDateString()));
    const all = register.cheques.slice().reverse();
    let rest = deferred<unknown>();
    register.handlers.get_cheques_range = (args, options) => {
      if (args.from != null) return all.filter((c) => c.date === args.from);
      options?.first?.(all.slice(0, 2), all.length);
      return rest.promise;
    };
    const drawn = () => [...document.querySelectorAll('tbody tr[data-vrow]')].map((r) => [r.children[0].textContent, r.children[5].textContent]);

    fireEvent.click(screen.getByRole('button', { name: 'Show All' }));
    await waitFor(() => expect(drawn()).toEqual([['3', 'Payee 3'], ['2', 'Payee 2']]));
    await act(async () => rest.resolve(all));
    await waitFor(() => expect(drawn()).toEqual([['3', 'Payee 3'], ['2', 'Payee 2'], ['1', 'Payee 1']]));

    fireEvent.click(screen.getByRole('button', { name: 'Filter' }));
    await waitFor(() => expect(drawn()).toEqual([['1', 'Payee 3']]));
    rest = deferred<unknown>();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    fireEvent.click(screen.getByRole('button', { name: 'Show All' }));
    await waitFor(() => expect(drawn()).toEqual([['3', 'Payee 3'], ['2', 'Payee 2']]));
    await act(async () => rest.reject('The answer of get_cheques_range could not be read: Load failed'));
    await waitFor(() => expect(drawn()).toEqual([['1', 'Payee 3']]));
    expect(logged).toHaveBeenCalledWith('Cheque range load error:', 'The answer of get_cheques_range could not be read: Load failed');
    logged.mockRestore();
  });
});

describe('payee Add', () => {
  it('adds a new name, refuses a known one and an empty one', async () => {
    const register = await startApp({}, { get_saved_payees: () => ['Perera & Co'], add_saved_payee: vi.fn(() => null) });
    await waitFor(() => expect(register.callsOf('get_saved_payees').length).toBeGreaterThan(0));
    fireEvent.change(byId(FIELD_IDS.payee), { target: { value: 'perera & co' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(await screen.findByText('Payee already exists in the list.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'OK' }));
    fireEvent.change(byId(FIELD_IDS.payee), { target: { value: 'silva stores ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add' }));
    expect(await screen.findByText("'Silva Stores' added to Payee list.")).toBeInTheDocument();
    expect(register.callsOf('add_saved_payee')).toEqual([{ name: 'Silva Stores' }]);
  });
});

describe('keyboard', () => {
  it('keeps F5 and the developer keys from acting', async () => {
    await startApp();
    for (const init of [{ key: 'F5' }, { key: 'r', ctrlKey: true }, { key: 'I', ctrlKey: true, shiftKey: true }, { key: 'F12' }]) {
      const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
      window.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
  });

  it('ignores Alt+S while the reports dialog is open', async () => {
    await startApp();
    fireEvent.keyDown(window, { key: 'r', altKey: true });
    await screen.findByRole('dialog');
    fireEvent.keyDown(window, { key: 's', altKey: true });
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByRole('dialog').textContent).toContain('Cheque & Payee Management');
  });
});

describe('window frame', () => {
  it('shows the carried-over printer notice once and stores the setup without it', async () => {
    const legacy = JSON.parse(ONE_PROFILE);
    legacy.notice = 'legacy_custom';
    const register = await startApp({ printer_profiles: JSON.stringify(legacy) }, {}, { startFocus: false });
    expect(await screen.findByText('New printer setup available')).toBeInTheDocument();
    await waitFor(() => expect(JSON.parse(register.settings.printer_profiles).notice).toBe(''));
    fireEvent.click(screen.getByRole('button', { name: 'OK' }));
    await act(() => new Promise((r) => setTimeout(r, 50)));
    expect(screen.queryByText('New printer setup available')).toBeNull();
  });

  it('Escape with a popup over a dialog closes only the popup', async () => {
    await startApp();
    fireEvent.keyDown(window, { key: 'r', altKey: true });
    await screen.findByRole('dialog');
    fireEvent.click(screen.getByTitle('Check for Updates'));
    expect(await screen.findByText('You are currently using the latest version (V2.1.0).')).toBeInTheDocument();
    fireEvent.keyDown(window, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByText('Software Update')).toBeNull());
    expect(screen.getByRole('dialog')).toHaveTextContent('Cheque & Payee Management');
  });

  it('keeps Tab inside the open dialog and marks the window behind it inert', async () => {
    await startApp();
    fireEvent.keyDown(window, { key: 'r', altKey: true });
    const dialog = await screen.findByRole('dialog');
    expect(document.querySelector('.content')).toHaveAttribute('inert');
    const close = within(dialog).getByRole('button', { name: 'Close' });
    // The dialog's first input takes the focus.
    await waitFor(() => expect(dialog.querySelector('input')).toHaveFocus());
    fireEvent.keyDown(window, { key: 'Tab' });
    expect(dialog.contains(document.activeElement)).toBe(true);
    fireEvent.click(close);
    await waitFor(() => expect(document.querySelector('.content')).not.toHaveAttribute('inert'));
  });

  it('stores the theme it switches to', async () => {
    const register = await startApp({ app_theme: 'dark' });
    await waitFor(() => expect(document.documentElement).toHaveClass('dark'));
    fireEvent.click(screen.getByTitle('Switch to Light Mode'));
    expect(document.documentElement).not.toHaveClass('dark');
    await waitFor(() => expect(register.settings.app_theme).toBe('light'));
  });
});
