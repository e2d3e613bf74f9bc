#pragma once
// Command bodies, one file per feature. Each takes the checked arguments of its table row.
#include "commands/command_args.h"

namespace vesk::bodies {

// general_commands.cpp
CommandResult perf_mark(const CommandArgs& args);
CommandResult dev_ui(const CommandArgs& args);  // dev_ui_lang and dev_ui_open
CommandResult get_app_version(const CommandArgs& args);
CommandResult save_app_setting(const CommandArgs& args);
CommandResult get_app_setting(const CommandArgs& args);
CommandResult log_system_error(const CommandArgs& args);

// cheque_commands.cpp: the cheque register
CommandResult get_cheques_range(const CommandArgs& args);
CommandResult get_history_payees(const CommandArgs& args);
CommandResult get_history_banks(const CommandArgs& args);
CommandResult find_cheque_no(const CommandArgs& args);
CommandResult get_due_cheques(const CommandArgs& args);
CommandResult get_cheque_count(const CommandArgs& args);
CommandResult get_payee_bank_stats(const CommandArgs& args);
CommandResult get_saved_payees(const CommandArgs& args);
CommandResult save_cheque(const CommandArgs& args);
CommandResult get_cheques(const CommandArgs& args);
CommandResult update_cheque_status(const CommandArgs& args);
CommandResult add_saved_payee(const CommandArgs& args);

// printer_commands.cpp: printers and silent printing
CommandResult list_printers(const CommandArgs& args);
CommandResult open_printer_preferences(const CommandArgs& args);
CommandResult print_silent(const CommandArgs& args);

// payee_commands.cpp: payees, vouchers, bank rename on request
CommandResult migrate_bank_names_cmd(const CommandArgs& args);
CommandResult get_deleted_payees(const CommandArgs& args);
CommandResult get_vouchers(const CommandArgs& args);
CommandResult save_payment_voucher(const CommandArgs& args);

// backup_commands.cpp: backup and restore
CommandResult restore_payees_vouchers(const CommandArgs& args);
CommandResult ensure_backup_dir(const CommandArgs& args);
CommandResult restore_cheques(const CommandArgs& args);

// pin_commands.cpp: master PIN and the deletions it guards
CommandResult delete_cheque_secure(const CommandArgs& args);
CommandResult delete_cheques_by_range(const CommandArgs& args);
CommandResult verify_master_pin(const CommandArgs& args);
CommandResult master_pin_status(const CommandArgs& args);
CommandResult set_master_pin(const CommandArgs& args);
CommandResult pin_recovery_request_code(const CommandArgs& args);
CommandResult pin_recovery_reset(const CommandArgs& args);
CommandResult delete_saved_payee(const CommandArgs& args);

// remote_commands.cpp: signed remote profiles
CommandResult fetch_remote_profiles(const CommandArgs& args);
CommandResult verify_remote_profiles(const CommandArgs& args);

// guide_commands.cpp: the online user guide
CommandResult refresh_remote_guide(const CommandArgs& args);
CommandResult load_cached_guide(const CommandArgs& args);

// diagnostics_commands.cpp
CommandResult diagnostics_report(const CommandArgs& args);

// old_copy_commands.cpp: the older installed copy
CommandResult find_old_msi_copy(const CommandArgs& args);
CommandResult remove_old_msi_copy(const CommandArgs& args);

}  // namespace vesk::bodies
