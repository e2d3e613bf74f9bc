// Page tests of the main window: an in-memory register and settings table behind a fake bridge,
// with the shell's built-in commands the window calls. Tests replace single handlers as needed.
import { installFakeBridge } from './fakeBridge';
import type { InvokeOptions } from '../shell/ipc';
import type { ChequeRow } from '../app/chequeForm';

type Handler = (args: Record<string, unknown>, options?: InvokeOptions) => unknown;

export interface FakeRegister {
  settings: Record<string, string>;
  cheques: ChequeRow[];
  handlers: Record<string, Handler>;
  invoke: ReturnType<typeof installFakeBridge>;
  callsOf: (command: string) => Record<string, unknown>[];
}

export const ONE_PROFILE = JSON.stringify({
  version: 1,
  defaultId: 'p1',
  notice: '',
  layoutBase: null,
  profiles: [{ id: 'p1', name: 'Desk printer', printerName: 'ChequeQueue', feedMode: 'centre', paper: 'a4', alwaysDialog: false, calibration: {} }],
});

export function installRegister(settings: Record<string, string> = {}, overrides: Record<string, Handler> = {}): FakeRegister {
  const cheques: ChequeRow[] = [];
  const key = (bank: unknown, no: unknown) => `${String(bank).trim().toLowerCase()}|${String(no).trim().toLowerCase()}`;
  const handlers: Record<string, Handler> = {
    get_app_setting: ({ key: k, defaultVal }) => settings[k as string] ?? defaultVal,
    save_app_setting: ({ key: k, value }) => {
      settings[k as string] = value as string;
      return null;
    },
    get_saved_payees: () => [],
    get_history_payees: () => [...new Set(cheques.map((c) => c.payee))],
    get_history_banks: () => [...new Set(cheques.map((c) => c.bank))],
    get_cheques_range: ({ from, to }) =>
      cheques.filter((c) => from == null || (c.date >= (from as string) && c.date <= (to as string))).slice().reverse(),
    find_cheque_no: ({ bank, chequeNo }) => cheques.find((c) => !c.isCancelled && key(c.bank, c.chequeNo) === key(bank, chequeNo)) ?? null,
    save_cheque: ({ issueDate, payee, bank, chequeNo, amount }) => {
      const no = String(chequeNo).trim();
      if (no.toLowerCase() !== 'n/a' && cheques.some((c) => key(c.bank, c.chequeNo) === key(bank, no)))
        throw `This cheque number (${no}) has already been printed for ${String(bank).trim()}.`;
      cheques.push({
        id: cheques.length + 1,
        date: issueDate as string,
        payee: payee as string,
        bank: bank as string,
        chequeNo: no,
        amount: amount as number,
        isCancelled: false,
        createdAt: new Date().toISOString(),
      });
      return null;
    },
    get_due_cheques: () => [],
    get_payee_bank_stats: () => [],
    get_deleted_payees: () => [],
    get_vouchers: () => ({}),
    master_pin_status: () => ({ isSet: false, needsUpgrade: false, signedRecoveryAvailable: true, lockedSeconds: 0 }),
    update_cheque_status: ({ id, isCancelled }) => {
      const row = cheques.find((c) => c.id === id);
      if (!row) throw 'Cheque not found';
      row.isCancelled = isCancelled as boolean;
      return null;
    },
    get_cheque_count: () => cheques.length,
    list_printers: () => [{ name: 'ChequeQueue', isDefault: true }],
    print_silent: () => 'ok',
    log_system_error: () => null,
    perf_mark: () => false,
    get_app_version: () => '2.1.0',
    'plugin:window|is_maximized': () => false,
    'plugin:updater|check': () => null,
    'plugin:notification|is_permission_granted': () => true,
    'plugin:notification|notify': () => null,
    ...overrides,
  };
  // The table is read at call time, so tests may swap handlers after installing.
  const invoke = installFakeBridge(handlers);
  return {
    settings,
    cheques,
    handlers,
    invoke,
    callsOf: invoke.callsOf,
  };
}

export function deferred<T = unknown>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
