import { describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { translatorFor } from '../i18n';
import { installFakeBridge } from '../test/fakeBridge';
import MasterPinDialog, { type PinMode } from './MasterPinDialog';
import { useMasterPin } from './useMasterPin';
import ForgotPinLink from './ForgotPinLink';

const t = translatorFor('en');
const field = (label: RegExp) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: RegExp, value: string) => fireEvent.change(field(label), { target: { value } });

function renderDialog(mode: PinMode, extra: Partial<Parameters<typeof MasterPinDialog>[0]> = {}) {
  const onDone = vi.fn();
  const onCancel = vi.fn();
  const onSwitchMode = vi.fn();
  const view = render(<MasterPinDialog mode={mode} t={t} onDone={onDone} onCancel={onCancel} onSwitchMode={onSwitchMode} {...extra} />);
  return { onDone, onCancel, onSwitchMode, ...view };
}

describe('MasterPinDialog', () => {
  it('keeps only digits, at most eight, in every PIN field', () => {
    installFakeBridge({});
    renderDialog('set');
    type(/^New Master PIN/, '12ab34 5678');
    expect(field(/^New Master PIN/).value).toBe('12345678');
    type(/^New Master PIN/, '123456789');
    expect(field(/^New Master PIN/).value).toBe('12345678');
  });

  it.each([
    ['set', { new: '12345', confirm: '12345' }, 'The new Master PIN must be 6 to 8 digits.'],
    ['set', { new: '123456', confirm: '123457' }, 'The two new PIN entries do not match.'],
    ['change', { new: '123456', confirm: '123456' }, 'Please enter your current Master PIN.'],
  ] as const)('in %s mode refuses %j before any command', (mode, values, message) => {
    const bridge = installFakeBridge({});
    renderDialog(mode);
    type(/^New Master PIN/, values.new);
    type(/^Confirm New/, values.confirm);
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(bridge.calls).toHaveLength(0);
    type(/^Confirm New/, '1');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('sets a first PIN with no old PIN, on Enter', async () => {
    const bridge = installFakeBridge({ set_master_pin: () => null });
    const { onDone } = renderDialog('set');
    type(/^New Master PIN/, '246810');
    type(/^Confirm New/, '246810');
    fireEvent.keyDown(field(/^Confirm New/), { key: 'Enter' });
    await waitFor(() => expect(onDone).toHaveBeenCalledWith('246810'));
    expect(bridge.callsOf('set_master_pin')).toEqual([{ newPin: '246810', oldPin: null }]);
  });

  it('shows the lock-out in minutes and stays open for another try', async () => {
    installFakeBridge({ set_master_pin: () => Promise.reject('ERR_PIN_LOCKED:61') });
    const { onDone } = renderDialog('change');
    type(/^Current Master PIN/, '111111');
    type(/^New Master PIN/, '246810');
    type(/^Confirm New/, '246810');
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Try again in 2 min.');
    expect(screen.getByRole('button', { name: 'Save PIN' })).toBeEnabled();
    expect(onDone).not.toHaveBeenCalled();
  });

  it('upgrade: Later sends nothing, Save sends the kept old PIN', async () => {
    const bridge = installFakeBridge({ set_master_pin: () => null });
    const { onCancel, onDone } = renderDialog('upgrade', { oldPinPrefill: '1234' });
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(onCancel).toHaveBeenCalled();
    expect(bridge.calls).toHaveLength(0);
    type(/^New Master PIN/, '24681012');
    type(/^Confirm New/, '24681012');
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(bridge.callsOf('set_master_pin')).toEqual([{ newPin: '24681012', oldPin: '1234' }]);
  });

  it('recovery: fetches the code, copies it, keeps line breaks in the response and resets', async () => {
    const writes: string[] = [];
    const bridge = installFakeBridge({
      pin_recovery_request_code: () => 'AEAAA-AAAAB',
      'plugin:clipboard|write_text': ({ text }) => {
        writes.push(text as string);
        return null;
      },
      pin_recovery_reset: () => null,
    });
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const { onDone } = renderDialog('recover-code');
      expect(await screen.findByText('AEAAA-AAAAB')).toBeInTheDocument();
      fireEvent.click(screen.getByRole('button', { name: 'Copy' }));
      expect(await screen.findByRole('button', { name: 'Copied!' })).toBeInTheDocument();
      expect(writes).toEqual(['AEAAA-AAAAB']);
      await act(() => vi.advanceTimersByTimeAsync(2100));
      expect(screen.getByRole('button', { name: 'Copy' })).toBeInTheDocument();

      const response = field(/^Recovery Response Code/);
      fireEvent.change(response, { target: { value: 'abc-\ndef' } });
      const enter = fireEvent.keyDown(response, { key: 'Enter' });
      expect(enter).toBe(true);
      expect(bridge.callsOf('pin_recovery_reset')).toHaveLength(0);
      type(/^New Master PIN/, '135790');
      type(/^Confirm New/, '135790');
      fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
      await waitFor(() => expect(onDone).toHaveBeenCalledWith('135790'));
      expect(bridge.callsOf('pin_recovery_reset')).toEqual([{ responseCode: 'abc-\ndef', newPin: '135790' }]);
    } finally {
      vi.useRealTimers();
    }
  });

  it('recovery: a failed code query leaves the ellipsis, Copy disabled and the message', async () => {
    installFakeBridge({ pin_recovery_request_code: () => Promise.reject('ERR_RECOVERY_NOT_CONFIGURED') });
    renderDialog('recover-code');
    expect(await screen.findByRole('alert')).toHaveTextContent('PIN recovery is not available in this version.');
    expect(screen.getByTestId('pin-request-code')).toHaveTextContent('…');
    expect(screen.getByRole('button', { name: 'Copy' })).toBeDisabled();
  });

  it('Escape cancels in the capture phase; the forgot link switches to recovery', () => {
    installFakeBridge({});
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    try {
      const { onCancel, onSwitchMode } = renderDialog('change');
      fireEvent.click(screen.getByRole('button', { name: 'Forgot Master PIN?' }));
      expect(onSwitchMode).toHaveBeenCalledWith('recover-code');
      fireEvent.keyDown(document.body, { key: 'Escape' });
      expect(onCancel).toHaveBeenCalledTimes(1);
      expect(outer).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener('keydown', outer);
    }
  });

  it('empties every field when the mode changes and focuses the mode’s first field', async () => {
    installFakeBridge({ pin_recovery_request_code: () => 'CODE1' });
    const { rerender, onDone, onCancel } = renderDialog('change');
    type(/^Current Master PIN/, '999999');
    await waitFor(() => expect(field(/^Current Master PIN/)).toHaveFocus());
    rerender(<MasterPinDialog mode="recover-code" t={t} onDone={onDone} onCancel={onCancel} />);
    expect(screen.queryByLabelText(/^Current Master PIN/)).toBeNull();
    expect(field(/^New Master PIN/).value).toBe('');
    await waitFor(() => expect(field(/^Recovery Response Code/)).toHaveFocus());
  });
});

function Owner({ onSaved, onAction }: { onSaved: (m: string) => void; onAction: () => void }) {
  const pin = useMasterPin(t, onSaved);
  return (
    <div>
      <button type="button" onClick={() => void pin.ensureSet(onAction)}>
        guarded
      </button>
      <button type="button" onClick={() => void pin.openChange()}>
        change
      </button>
      <button type="button" onClick={() => void pin.afterSuccess('1234')}>
        deleted
      </button>
      <ForgotPinLink masterPin={pin} t={t} />
      {pin.dialog}
    </div>
  );
}

describe('useMasterPin', () => {
  const status = (isSet: boolean, extra = {}) => ({ isSet, needsUpgrade: false, signedRecoveryAvailable: true, lockedSeconds: 0, ...extra });

  it('with no PIN set: the set dialog first, then onSaved, then the remembered action', async () => {
    let isSet = false;
    const order: string[] = [];
    const bridge = installFakeBridge({
      master_pin_status: () => status(isSet),
      set_master_pin: () => {
        isSet = true;
        return null;
      },
    });
    render(<Owner onSaved={(m) => order.push(`saved:${m}`)} onAction={() => order.push('action')} />);
    fireEvent.click(screen.getByRole('button', { name: 'guarded' }));
    expect(await screen.findByRole('heading', { name: 'Set Master PIN' })).toBeInTheDocument();
    expect(order).toEqual([]);
    type(/^New Master PIN/, '246810');
    type(/^Confirm New/, '246810');
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
    await waitFor(() => expect(order).toEqual(['saved:set', 'action']));
    expect(screen.queryByRole('dialog')).toBeNull();
    // Status asked at start, by the guard, and after the save.
    expect(bridge.callsOf('master_pin_status').length).toBe(3);
    expect(await screen.findByRole('button', { name: 'Forgot Master PIN?' })).toBeInTheDocument();
  });

  it('cancelling the set dialog drops the action', async () => {
    installFakeBridge({ master_pin_status: () => status(false) });
    const onAction = vi.fn();
    render(<Owner onSaved={vi.fn()} onAction={onAction} />);
    fireEvent.click(screen.getByRole('button', { name: 'guarded' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    await act(() => new Promise((r) => setTimeout(r, 20)));
    expect(onAction).not.toHaveBeenCalled();
  });

  it('a failed status query lets the action run and never shows the forgot link', async () => {
    installFakeBridge({ master_pin_status: () => Promise.reject('Database unavailable') });
    const onAction = vi.fn();
    render(<Owner onSaved={vi.fn()} onAction={onAction} />);
    fireEvent.click(screen.getByRole('button', { name: 'guarded' }));
    await waitFor(() => expect(onAction).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByRole('button', { name: /Forgot|Checking/ })).toBeNull();
  });

  it('waits for the first status: loading link, and change opens "set" when no PIN exists', async () => {
    let answer!: (v: unknown) => void;
    installFakeBridge({ master_pin_status: () => new Promise((r) => (answer = r)) });
    render(<Owner onSaved={vi.fn()} onAction={vi.fn()} />);
    expect(screen.getByRole('button', { name: 'Checking Master PIN…' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'change' }));
    await act(async () => answer(status(false)));
    // The second query (from openChange) answers too.
    await act(async () => answer(status(false)));
    expect(await screen.findByRole('heading', { name: 'Set Master PIN' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Forgot|Checking/ })).toBeNull();
  });

  it('after a deletion with a legacy PIN offers the upgrade with that PIN kept', async () => {
    const bridge = installFakeBridge({ master_pin_status: () => status(true, { needsUpgrade: true }), set_master_pin: () => null });
    render(<Owner onSaved={vi.fn()} onAction={vi.fn()} />);
    fireEvent.click(screen.getByRole('button', { name: 'deleted' }));
    expect(await screen.findByRole('heading', { name: 'Upgrade Your Master PIN' })).toBeInTheDocument();
    type(/^New Master PIN/, '864200');
    type(/^Confirm New/, '864200');
    fireEvent.click(screen.getByRole('button', { name: 'Save PIN' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(bridge.callsOf('set_master_pin')).toEqual([{ newPin: '864200', oldPin: '1234' }]);
  });
});
