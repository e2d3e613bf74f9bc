// The main window with the maker's bank updates: the offer 3 s after start, Apply, Undo, Not now,
// and the second offer after the download at 30 s.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { installRegister, ONE_PROFILE } from '../test/fakeRegister';

const banksDoc = (version: number, banks: Record<string, unknown>) => JSON.stringify({ schemaVersion: 1, version, banks });
const signedCopy = (body: string) => JSON.stringify({ body, sig: 'good-banks' });

afterEach(() => vi.useRealTimers());

let mountedAt = 0;

type Handler = (args: Record<string, unknown>) => unknown;
const checkSignature: Handler = ({ sig, kind }) => sig === `good-${kind}`;

async function startMainWindow(
  settings: Record<string, string>,
  { inUse = ['HNB', 'BOC'], download, verify = checkSignature }: { inUse?: string[]; download?: string; verify?: Handler } = {},
) {
  vi.resetModules();
  // Imported before the clock is faked: under load the import alone can take longer than the
  // 3 s the offer waits, and the fake clock follows real time.
  const { default: App } = await import('../app/App');
  vi.useFakeTimers({ shouldAdvanceTime: true });
  const register = installRegister(
    { printer_profiles: ONE_PROFILE, default_bank: 'HNB', ...settings },
    {
      get_history_banks: () => inUse,
      verify_remote_profiles: verify,
      fetch_remote_profiles: ({ kind }) => {
        if (kind !== 'banks' || !download) throw 'error sending request';
        return { body: download, sig: 'good-banks' };
      },
    },
  );
  mountedAt = Date.now();
  render(<App />);
  await waitFor(() => expect(document.querySelector('.cheque-date')).toBeInTheDocument());
  return register;
}

const dateLeft = () => (document.querySelector('.cheque-date') as HTMLElement).style.left;
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('bank layout updates in the main window', () => {
  it('offers an update at 3 s; Apply moves the field in the preview, Undo puts it back', async () => {
    const register = await startMainWindow({ remote_bank_profiles: signedCopy(banksDoc(2, { HNB: { dateLeft: 125 } })) });
    expect(dateLeft()).toBe('119.5mm');
    // Timed from the mount, since rendering the window already moved the clock on.
    await advance(mountedAt + 2_900 - Date.now());
    expect(screen.queryByRole('dialog', { name: 'Updated bank layout' })).toBeNull();
    await advance(200);
    expect(await screen.findByText('Updated layout for HNB available from Orvantix.')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Apply' }));
    expect(await screen.findByText('HNB now uses the updated layout. Print a test cheque on plain paper first.')).toBeInTheDocument();
    expect(dateLeft()).toBe('125mm');
    expect(JSON.parse(register.settings.remote_bank_state).applied.HNB.version).toBe(2);

    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(await screen.findByText('HNB is back to its previous layout.')).toBeInTheDocument();
    expect(dateLeft()).toBe('119.5mm');
    expect(JSON.parse(register.settings.remote_bank_state).undone).toEqual({ HNB: 2 });
  });

  it('snoozes the bank left unticked, and Not now snoozes them all', async () => {
    const doc = banksDoc(2, { HNB: { dateLeft: 125 }, BOC: { dateLeft: 100 } });
    const register = await startMainWindow({ remote_bank_profiles: signedCopy(doc) });
    await advance(3_100);
    const rows = within(await screen.findByRole('dialog', { name: 'Updated bank layout' })).getAllByRole('checkbox');
    fireEvent.click(rows[1]);
    fireEvent.click(screen.getByRole('button', { name: 'Apply' }));
    await screen.findByText(/HNB now uses the updated layout/);
    const state = JSON.parse(register.settings.remote_bank_state);
    expect(Object.keys(state.applied)).toEqual(['HNB']);
    expect(state.snooze.version).toBe(2);
    expect(state.snooze.until - Date.now()).toBeGreaterThan(7 * 24 * 3600_000 - 60_000);

    const again = await startMainWindow({ remote_bank_profiles: signedCopy(doc) });
    await advance(3_100);
    fireEvent.click(await screen.findByRole('button', { name: 'Not now' }));
    await waitFor(() => expect(JSON.parse(again.settings.remote_bank_state ?? '{}').snooze?.version).toBe(2));
    expect(screen.queryByRole('dialog', { name: 'Updated bank layout' })).toBeNull();
  });

  it('offers again after the download at 30 s stored a newer document', async () => {
    const register = await startMainWindow({}, { download: banksDoc(3, { HNB: { payTop: 25 } }) });
    await advance(3_100);
    expect(screen.queryByRole('dialog', { name: 'Updated bank layout' })).toBeNull();
    await advance(27_000);
    expect(await screen.findByText('Updated layout for HNB available from Orvantix.')).toBeInTheDocument();
    expect(JSON.parse(register.settings.remote_bank_profiles).body).toContain('"version":3');
  });

  it('draws with an applied update that the start-up load brings in after the first render', async () => {
    const applied = { HNB: { version: 2, values: { dateLeft: 125 }, previous: null, previousInUse: null } };
    let verify: ((ok: boolean) => void) | undefined;
    await startMainWindow(
      { remote_bank_profiles: signedCopy(banksDoc(2, { HNB: { dateLeft: 125 } })), remote_bank_state: JSON.stringify({ applied, undone: {}, snooze: null }) },
      { verify: () => new Promise((resolve) => (verify = resolve)) },
    );
    await waitFor(() => expect(verify).toBeTypeOf('function'));
    await act(async () => verify?.(true));
    await waitFor(() => expect(dateLeft()).toBe('125mm'));
  });

  it('shows the error and keeps the layout when the update cannot be stored', async () => {
    const register = await startMainWindow({ remote_bank_profiles: signedCopy(banksDoc(2, { HNB: { dateLeft: 125 } })) });
    register.handlers.save_app_setting = () => {
      throw 'database is locked';
    };
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await advance(3_100);
    fireEvent.click(await screen.findByRole('button', { name: 'Apply' }));
    expect(await screen.findByText('database is locked')).toBeInTheDocument();
    expect(dateLeft()).toBe('119.5mm');
  });
});
