// Typed calls of the program's own commands. Every name of the back end's table, with the
// arguments it reads (camelCase) and what it answers. Errors reject with the error text.
import { invokeRaw } from './ipc';

type Json = unknown;
type Nothing = null;

export interface Commands {
  perf_mark: { args: { name: string }; result: boolean };
  find_old_msi_copy: { args: Record<string, never>; result: Json };
  remove_old_msi_copy: { args: { productCode: string }; result: Json };
  get_cheques_range: { args: { from: string | null; to: string | null }; result: Json[] };
  get_history_payees: { args: Record<string, never>; result: string[] };
  get_history_banks: { args: Record<string, never>; result: string[] };
  find_cheque_no: { args: { bank: string; chequeNo: string }; result: Json };
  get_due_cheques: { args: { from: string; to: string }; result: Json[] };
  get_cheque_count: { args: Record<string, never>; result: number };
  get_payee_bank_stats: { args: Record<string, never>; result: Json[] };
  migrate_bank_names_cmd: { args: Record<string, never>; result: Json };
  get_saved_payees: { args: Record<string, never>; result: string[] };
  get_deleted_payees: { args: Record<string, never>; result: string[] };
  get_vouchers: { args: Record<string, never>; result: Json };
  save_payment_voucher: { args: { chequeId: number; data: Json }; result: Json };
  restore_payees_vouchers: {
    args: { savedPayees: string[] | null; deletedPayees: string[] | null; vouchers: Record<string, Json> | null; pin?: string };
    result: Json;
  };
  list_printers: { args: Record<string, never>; result: { name: string; isDefault: boolean }[] };
  dev_ui_lang: { args: Record<string, never>; result: Nothing };
  dev_ui_open: { args: Record<string, never>; result: Nothing };
  fetch_remote_profiles: { args: { kind: string }; result: Json };
  verify_remote_profiles: { args: { kind: string; body: string; sig: string }; result: Json };
  refresh_remote_guide: { args: { minVersion: number; minRelease: string }; result: Json };
  load_cached_guide: { args: Record<string, never>; result: Json };
  open_printer_preferences: { args: { printerName: string }; result: Nothing };
  print_silent: {
    args: { printerName: string; pageWidthMm: number; pageHeightMm: number; landscape: boolean };
    result: string;
  };
  save_cheque: {
    args: { issueDate: string; payee: string; bank: string; chequeNo: string; amount: number };
    result: Nothing;
  };
  get_cheques: { args: Record<string, never>; result: Json[] };
  update_cheque_status: { args: { id: number; isCancelled: boolean }; result: Nothing };
  delete_cheque_secure: { args: { id: number; pin: string }; result: Json };
  ensure_backup_dir: { args: Record<string, never>; result: string };
  save_app_setting: { args: { key: string; value: string }; result: Nothing };
  get_app_setting: { args: { key: string; defaultVal: string }; result: string };
  add_saved_payee: { args: { name: string }; result: Nothing };
  restore_cheques: {
    args: {
      records: Json[];
      pin?: string;
      // When given, restored with the cheques in one transaction.
      payeesVouchers?: { savedPayees: string[] | null; deletedPayees: string[] | null; vouchers: Record<string, Json> | null };
    };
    result: Json;
  };
  delete_cheques_by_range: { args: { fromDate: string; toDate: string; pin: string }; result: Json };
  log_system_error: { args: { message: string }; result: Nothing };
  diagnostics_report: { args: { uiLang: string }; result: Json };
  get_app_version: { args: Record<string, never>; result: string };
  verify_master_pin: { args: { pin: string }; result: Json };
  master_pin_status: { args: Record<string, never>; result: Json };
  set_master_pin: { args: { newPin: string; oldPin: string | null }; result: Json };
  pin_recovery_request_code: { args: Record<string, never>; result: Json };
  pin_recovery_reset: { args: { responseCode: string; newPin: string }; result: Json };
  delete_saved_payee: { args: { name: string; pin: string }; result: Json };
}

export type CommandName = keyof Commands;

// The names in the back end's table order.
export const commandNames = [
  'perf_mark', 'find_old_msi_copy', 'remove_old_msi_copy', 'get_cheques_range', 'get_history_payees',
  'get_history_banks', 'find_cheque_no', 'get_due_cheques', 'get_cheque_count', 'get_payee_bank_stats',
  'migrate_bank_names_cmd', 'get_saved_payees', 'get_deleted_payees', 'get_vouchers', 'save_payment_voucher',
  'restore_payees_vouchers', 'list_printers', 'dev_ui_lang', 'dev_ui_open', 'fetch_remote_profiles',
  'verify_remote_profiles', 'refresh_remote_guide', 'load_cached_guide', 'open_printer_preferences', 'print_silent',
  'save_cheque', 'get_cheques', 'update_cheque_status', 'delete_cheque_secure', 'ensure_backup_dir',
  'save_app_setting', 'get_app_setting', 'add_saved_payee', 'restore_cheques', 'delete_cheques_by_range',
  'log_system_error', 'diagnostics_report', 'get_app_version', 'verify_master_pin', 'master_pin_status',
  'set_master_pin', 'pin_recovery_request_code', 'pin_recovery_reset', 'delete_saved_payee',
] as const satisfies readonly CommandName[];

type ArgsOf<K extends CommandName> = Commands[K]['args'];
type OptionalIfEmpty<K extends CommandName> = keyof ArgsOf<K> extends never ? [args?: ArgsOf<K>] : [args: ArgsOf<K>];

export function invoke<K extends CommandName>(command: K, ...rest: OptionalIfEmpty<K>): Promise<Commands[K]['result']> {
  return invokeRaw<Commands[K]['result']>(command, (rest[0] ?? {}) as Record<string, unknown>);
}

type ListCommand = { [K in CommandName]: Commands[K]['result'] extends unknown[] ? K : never }[CommandName];

// A list whose first rows `first` may get, with the list's full length, before the call resolves
// with all of them; how much comes early is the transport's choice (perhaps nothing).
export function invokeInParts<K extends ListCommand>(
  command: K,
  args: ArgsOf<K>,
  first: (rows: Commands[K]['result'], items: number) => void,
): Promise<Commands[K]['result']> {
  return invokeRaw<Commands[K]['result']>(command, args as Record<string, unknown>, {
    first: (rows, items) => first(rows as Commands[K]['result'], items),
  });
}

declare global {
  interface Window {
    invoke?: typeof invoke;
  }
}
// Also reachable as window.invoke, for code outside the module graph (automation, the console).
if (typeof window !== 'undefined') window.invoke = invoke;
