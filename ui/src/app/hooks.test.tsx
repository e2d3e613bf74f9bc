import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { chequeFormDefaults, localDateString, addDaysToDate, type ChequeForm } from './chequeForm';
import { deferred, installRegister } from '../test/fakeRegister';
import { askHistoryBanksAtStart, askSettingsAtStart, useChequeSettings } from './useChequeSettings';
import { askHistoryAtStart, useHistory } from './useHistory';
import { REMINDER_REPEAT_MS, useReminders } from './useReminders';
import { notifyDueCheques } from './reminders';
import { useUpdates } from './useUpdates';

afterEach(() => {
  vi.useRealTimers();
});

function renderSettings(bank = 'BOC') {
  return renderHook(() => {
    const [form, setForm] = useState<ChequeForm>(() => chequeFormDefaults(bank));
    return { form, ...useChequeSettings(setForm) };
  });
}

describe('cheque number rollback after a deletion', () => {
  it.each([
    ['the last printed cheque gets its number back', '000201', '000200', '000200'],
    ['an older cheque changes nothing', '000201', '000150', '000201'],
    ['a number that is not decimal changes nothing', 'CHQ-2', 'CHQ-1', 'CHQ-2'],
    ['a long number is compared on every digit', '12345678901234567891', '12345678901234567890', '12345678901234567890'],
  ])('%s', async (_name, stored, deleted, after) => {
    const register = installRegister({ default_bank: 'BOC', bank_cheque_numbers: JSON.stringify({ BOC: stored, HNB: '9' }) });
    const { result } = renderSettings();
    await waitFor(() => expect(result.current.loaded).toBe(true));
    await act(() => result.current.rollBackChequeNo({ bank: 'BOC', chequeNo: deleted }));
    expect(JSON.parse(register.settings.bank_cheque_numbers)).toEqual({ BOC: after, HNB: '9' });
    expect(result.current.form.chequeNo).toBe(after);
  });

  it('leaves the form alone when it is on another bank', async () => {
    installRegister({ default_bank: 'HNB', bank_cheque_numbers: JSON.stringify({ BOC: '11', HNB: '9' }) });
    const { result } = renderSettings('HNB');
    await waitFor(() => expect(result.current.form.chequeNo).toBe('9'));
    await act(() => result.current.rollBackChequeNo({ bank: 'BOC', chequeNo: '10' }));
    expect(result.current.bankChequeNos.BOC).toBe('10');
    expect(result.current.form.chequeNo).toBe('9');
  });
});

describe('start-up load', () => {
  it('takes the settings, saved payees and today\'s list asked for while the page starts, once', async () => {
    const register = installRegister({ default_bank: 'HNB', bank_cheque_numbers: JSON.stringify({ HNB: '000042' }) });
    register.handlers.get_saved_payees = () => ['Kamal Stores'];
    askSettingsAtStart();
    askHistoryAtStart();
    const reads = () => ({
      settings: register.callsOf('get_app_setting').map((a) => a.key).sort(),
      payees: register.callsOf('get_saved_payees').length,
      lists: register.callsOf('get_cheques_range').length,
    });
    const asked = { settings: ['bank_cheque_numbers', 'branding_settings', 'default_bank', 'saved_layouts'], payees: 1, lists: 1 };
    expect(reads()).toEqual(asked);

    const settings = renderSettings('BOC');
    const history = renderHook(() => useHistory(0));
    await waitFor(() => expect(settings.result.current.loaded).toBe(true));
    await waitFor(() => expect(history.result.current.firstLoadDone).toBe(true));
    expect(settings.result.current.form).toMatchObject({ bank: 'HNB', chequeNo: '000042' });
    expect(settings.result.current.savedPayees).toEqual(['Kamal Stores']);
    expect(reads()).toEqual(asked);

    // Later loads read the register again.
    settings.unmount();
    history.unmount();
    const again = renderSettings('BOC');
    const list = renderHook(() => useHistory(0));
    await waitFor(() => expect(again.result.current.loaded).toBe(true));
    await waitFor(() => expect(list.result.current.firstLoadDone).toBe(true));
    expect(reads()).toEqual({ settings: [...asked.settings, ...asked.settings].sort(), payees: 2, lists: 2 });
  });

  it('takes the banks with cheques asked for before the first render, once', async () => {
    const register = installRegister({ default_bank: 'HNB' });
    const asked = deferred<unknown>();
    register.handlers.get_history_banks = () => asked.promise;
    askHistoryBanksAtStart();
    const first = renderSettings('HNB');
    await act(() => new Promise((r) => setTimeout(r, 20)));
    // The load waits for that answer before the default bank.
    expect(register.callsOf('get_app_setting').some((a) => a.key === 'default_bank')).toBe(false);
    await act(async () => asked.resolve(['HNB']));
    await waitFor(() => expect(first.result.current.loaded).toBe(true));
    expect(register.callsOf('get_history_banks')).toHaveLength(1);
    expect(Object.keys(JSON.parse(register.settings.bank_defaults_in_use))).toEqual(['HNB']);

    // A later load asks the register again.
    first.unmount();
    register.handlers.get_history_banks = () => [];
    const second = renderSettings('HNB');
    await waitFor(() => expect(second.result.current.loaded).toBe(true));
    expect(register.callsOf('get_history_banks')).toHaveLength(2);
  });
});

describe('settings changes from the settings dialog', () => {
  it('takes the new default bank and its number as known before the change', async () => {
    installRegister({ bank_cheque_numbers: JSON.stringify({ BOC: '3', HNB: '70' }) });
    const { result } = renderSettings('Default');
    await waitFor(() => expect(result.current.loaded).toBe(true));
    act(() => result.current.applySettingsChange({ defaultBank: 'HNB' }));
    expect(result.current.form.bank).toBe('HNB');
    expect(result.current.form.chequeNo).toBe('70');
    act(() => result.current.applySettingsChange({ layouts: { 'My Bank': {} } }));
    expect(result.current.bankChoices.at(-1)).toBe('My Bank');
    act(() => result.current.resetBankLayouts(['My Bank']));
    expect(result.current.bankChoices).not.toContain('My Bank');
    expect(result.current.layouts['My Bank']).toBeUndefined();
  });
});

describe('history loading', () => {
  it('drops an answer that arrives after a newer round', async () => {
    const slow = deferred<unknown[]>();
    const register = installRegister();
    const old = [{ id: 1, payee: 'Old round', date: '2026-01-01', bank: 'BOC', chequeNo: '1', amount: 1, isCancelled: false, createdAt: '' }];
    const fresh = [{ id: 2, payee: 'New round', date: '2026-01-01', bank: 'BOC', chequeNo: '2', amount: 1, isCancelled: false, createdAt: '' }];
    register.handlers.get_cheques_range = () => slow.promise;
    const { result, rerender } = renderHook(({ version }) => useHistory(version), { initialProps: { version: 0 } });
    register.handlers.get_cheques_range = () => fresh;
    rerender({ version: 1 });
    await waitFor(() => expect(result.current.rows).toEqual(fresh));
    await act(async () => slow.resolve(old));
    expect(result.current.rows).toEqual(fresh);
  });

  it('asks for every cheque when the filter is off', async () => {
    const register = installRegister();
    const { result } = renderHook(() => useHistory(0));
    act(() => result.current.showAll());
    await waitFor(() => expect(register.callsOf('get_cheques_range').at(-1)).toEqual({ from: null, to: null }));
    act(() => result.current.setTo(addDaysToDate(localDateString(), 2)));
    await waitFor(() => expect(register.callsOf('get_cheques_range').at(-1)).toEqual({ from: localDateString(), to: addDaysToDate(localDateString(), 2) }));
  });
});

describe('due-cheque reminders', () => {
  const today = () => localDateString();
  const due = () => [
    { id: 1, date: today(), payee: 'Today Payee', chequeNo: '11', amount: 1500, isCancelled: false },
    { id: 2, date: addDaysToDate(today(), 3), payee: '', chequeNo: '', amount: 20, isCancelled: false },
    { id: 3, date: today(), payee: 'Cancelled', chequeNo: '13', amount: 9, isCancelled: true },
  ];

  it('asks nothing while reminders are stored as off, and checks at once when switched on', async () => {
    const register = installRegister({ cheque_reminders_enabled: '0' });
    const { result } = renderHook(() => useReminders(0, 'en'));
    await waitFor(() => expect(register.callsOf('get_app_setting')).toHaveLength(1));
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(register.callsOf('get_due_cheques')).toHaveLength(0);
    act(() => result.current.setEnabled(true));
    await waitFor(() => expect(register.callsOf('get_due_cheques')).toHaveLength(1));
    expect(register.callsOf('get_due_cheques')[0]).toEqual({ from: today(), to: addDaysToDate(today(), 3) });
    expect(register.settings.cheque_reminders_enabled).toBe('1');
  });

  it('notifies due cheques 500 ms apart, none for a cancelled one, and at most one round an hour', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const sentAt: number[] = [];
    const register = installRegister({}, {
      get_due_cheques: () => due(),
      'plugin:notification|notify': () => {
        sentAt.push(Date.now());
        return null;
      },
    });
    const { rerender } = renderHook(({ version }) => useReminders(version, 'en'), { initialProps: { version: 0 } });
    await waitFor(() => expect(register.callsOf('plugin:notification|notify')).toHaveLength(2));
    const [first, second] = register.callsOf('plugin:notification|notify');
    expect(first.title).toBe('🔔 Vesk Alert • Due Today!');
    expect(first.body).toBe('Cheque #11 • Rs. 1,500.00\nPayee: Today Payee\nPlease ensure sufficient account balance.');
    expect(second.title).toBe('🔔 Vesk Alert • Due in 3 Days');
    expect(second.body).toContain('Cheque #N/A • Rs. 20.00\nPayee: Payee');
    expect(sentAt[1] - sentAt[0]).toBeGreaterThanOrEqual(500);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(register.callsOf('plugin:notification|notify')).toHaveLength(2);

    // Half an hour later a cheque is printed: the check runs and asks nothing.
    await act(() => vi.advanceTimersByTimeAsync(30 * 60_000));
    const asked = register.callsOf('get_due_cheques').length;
    rerender({ version: 1 });
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(register.callsOf('get_due_cheques')).toHaveLength(asked);
    // Past the hour, the 300 s repetition asks and notifies again.
    await act(() => vi.advanceTimersByTimeAsync(REMINDER_REPEAT_MS * 7));
    expect(register.callsOf('get_due_cheques').length).toBeGreaterThan(asked);
    await waitFor(() => expect(register.callsOf('plugin:notification|notify').length).toBeGreaterThan(2));
  });

  it('counts days on calendar dates whatever the time of day', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    // 23:59 on the day before the due date: still "Due Tomorrow", not "Due Today!".
    const now = new Date();
    now.setHours(23, 59, 30, 0);
    vi.setSystemTime(now);
    const register = installRegister();
    await notifyDueCheques([{ date: addDaysToDate(localDateString(now), 1), chequeNo: '5', amount: 1, payee: 'P', isCancelled: false }], 'ta');
    expect(register.callsOf('plugin:notification|notify')).toHaveLength(1);
    expect(register.callsOf('plugin:notification|notify')[0].title).toContain('நாளை');
  });

  it('stops when notifications are not permitted', async () => {
    const register = installRegister({}, {
      'plugin:notification|is_permission_granted': () => false,
      'plugin:notification|request_permission': () => 'denied',
    });
    await notifyDueCheques(due(), 'en');
    expect(register.callsOf('plugin:notification|notify')).toHaveLength(0);
  });
});

describe('update check', () => {
  function renderUpdates() {
    const showPopup = vi.fn();
    const { result } = renderHook(() =>
      useUpdates({ t: (k, v) => `${k}${v ? JSON.stringify(v) : ''}`, showPopup, closePopup: vi.fn(), currentPopup: () => null }),
    );
    return { result, showPopup };
  }

  it.each([
    ['a signature error', 'invalid signature', true],
    ['a network error', 'error sending request: connection refused', false],
  ])('a silent check failing with %s is logged: %s', async (_name, error, logged) => {
    const register = installRegister({}, { 'plugin:updater|check': () => Promise.reject(error) });
    const { result, showPopup } = renderUpdates();
    await act(() => result.current.checkForUpdates(true));
    expect(register.callsOf('log_system_error')).toHaveLength(logged ? 1 : 0);
    if (logged) expect(register.callsOf('log_system_error')[0].message).toBe('[updater][check][verify] app v2.1.0: invalid signature');
    expect(showPopup).not.toHaveBeenCalled();
  });

  it('offers an update without notes or date with the default notes and "N/A"', async () => {
    installRegister({}, { 'plugin:updater|check': () => ({ version: '2.2.0', currentVersion: '2.1.0', notes: '  ', pubDate: null }) });
    const { result, showPopup } = renderUpdates();
    await act(() => result.current.checkForUpdates(true));
    expect(result.current.updateAvailable).toBe(true);
    const offer = showPopup.mock.calls[0][0];
    expect(offer.type).toBe('confirm');
    expect(offer.message).toBe('updateAvailableMsg{"current":"2.1.0","date":"N/A","notes":"updateDefaultNotes"}');
  });

  it('a loud check that fails on the network shows the network message and logs it', async () => {
    const register = installRegister({}, { 'plugin:updater|check': () => Promise.reject('request timed out') });
    const { result, showPopup } = renderUpdates();
    await act(() => result.current.checkForUpdates(false));
    expect(showPopup).toHaveBeenCalledWith(expect.objectContaining({ type: 'error', title: 'updateCheckFailedTitle', message: expect.stringMatching(/^updateCheckFailedMsg/) }));
    expect(register.callsOf('log_system_error')[0].message).toBe('[updater][check][network] app v2.1.0: request timed out');
  });

  it('an interrupted installation is logged with both versions and can be retried', async () => {
    const register = installRegister({}, { 'plugin:updater|download_and_install': () => Promise.reject('stream interrupted') });
    const { result, showPopup } = renderUpdates();
    const update = { version: '2.2.0', currentVersion: '2.1.0', notes: null, pubDate: null };
    await act(() => result.current.installUpdate(update));
    expect(register.callsOf('log_system_error')[0].message).toBe('[updater][install][download] app v2.1.0 -> v2.2.0: stream interrupted');
    expect(showPopup).toHaveBeenLastCalledWith(expect.objectContaining({ title: 'updateFailedTitle', message: 'updateDownloadInterruptedMsg{"phone":"+94 11 200 0000"}' }));
    expect(result.current.percent).toBeNull();
    await act(() => result.current.installUpdate(update));
    expect(register.callsOf('plugin:updater|download_and_install')).toHaveLength(2);
  });

  it('a package this system cannot install is said so plainly, not as a failure to retry', async () => {
    const refusal = 'ERR_UPDATE_NOT_INSTALLABLE: Windows Installer packages cannot be installed on this system';
    const register = installRegister({}, { 'plugin:updater|download_and_install': () => Promise.reject(refusal) });
    const { result, showPopup } = renderUpdates();
    await act(() => result.current.installUpdate({ version: '2.2.0', currentVersion: '2.1.0', notes: null, pubDate: null }));
    expect(showPopup).toHaveBeenLastCalledWith(expect.objectContaining({ type: 'error', message: 'updateNotInstallableMsg{"phone":"+94 11 200 0000"}' }));
    expect(register.callsOf('log_system_error')[0].message).toBe(`[updater][install][unsupported] app v2.1.0 -> v2.2.0: ${refusal}`);
  });
});

describe('printer setup from the wizard', () => {
  it('appends the new profile, makes it the default and stores the setup', async () => {
    const { usePrinterSetup } = await import('./usePrinterSetup');
    const { ONE_PROFILE } = await import('../test/fakeRegister');
    const register = installRegister({ printer_profiles: ONE_PROFILE });
    const { result } = renderHook(() => usePrinterSetup(false, vi.fn(), (k) => k));
    await waitFor(() => expect(result.current.loaded).toBe(true));
    const added = { ...JSON.parse(ONE_PROFILE).profiles[0], id: 'p2', name: 'Second', calibration: { offsetX: 0, offsetY: 0, scaleX: 1, scaleY: 1 } };
    await act(() => result.current.addProfile(added));
    const stored = JSON.parse(register.settings.printer_profiles);
    expect(stored.profiles.map((p: { id: string }) => p.id)).toEqual(['p1', 'p2']);
    expect(stored.defaultId).toBe('p2');
    expect(result.current.profile?.name).toBe('Second');
  });
});
