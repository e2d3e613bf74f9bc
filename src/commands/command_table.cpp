/*
 * Binds the name of a command the page sends to where its body runs, the argument list it is read
 * with and the function that answers it. The dispatcher looks the name up with find_command, then
 * CommandArgs::read walks the entry's list before the body is called, so a key or kind changed
 * here must change in the body's own lookups too. All of it is constant data with static storage,
 * so the spans and entry pointers handed out stay valid on worker threads without a lock.
 */
#include "commands/command_table.h"

#include <array>

#include "commands/bodies.h"

namespace vesk {

namespace {

using K = ArgKind;
using Arg = ArgDef;

// Gives an empty span, so reading has no key to check and the body starts at once.
constexpr std::array<Arg, 0> kNone{};
// Shared by perf_mark and add_saved_payee, so a change here reaches both. The outer two brace
// pairs belong to std::array and the array inside it, the inner pair to one ArgDef.
constexpr std::array<Arg, 1> kName{{{"name", K::Text}}};
constexpr std::array<Arg, 1> kProductCode{{{"productCode", K::Text}}};
// Either end may be missing or null here, unlike kRange, where both must be strings.
constexpr std::array<Arg, 2> kOptRange{{{"from", K::OptText}, {"to", K::OptText}}};
constexpr std::array<Arg, 2> kBankChequeNo{{{"bank", K::Text}, {"chequeNo", K::Text}}};
constexpr std::array<Arg, 2> kRange{{{"from", K::Text}, {"to", K::Text}}};
// Reading accepts any JSON under data, so save_payment_voucher has to check its shape itself.
constexpr std::array<Arg, 2> kVoucher{{{"chequeId", K::Integer}, {"data", K::JsonValue}}};
// Every member may be missing, so an empty object passes the reading and the body has to cope with
// having nothing to restore.
constexpr std::array<Arg, 4> kRestorePayees{{{"savedPayees", K::OptTextList},
                                             {"deletedPayees", K::OptTextList},
                                             {"vouchers", K::OptObject},
                                             {"pin", K::OptText}}};
constexpr std::array<Arg, 1> kKind{{{"kind", K::Text}}};
constexpr std::array<Arg, 3> kVerifyRemote{{{"kind", K::Text}, {"body", K::Text}, {"sig", K::Text}}};
constexpr std::array<Arg, 2> kGuide{{{"minVersion", K::Integer}, {"minRelease", K::Text}}};
constexpr std::array<Arg, 1> kPrinterName{{{"printerName", K::Text}}};
// The sizes are read as double, so 210 and 210.5 are both accepted.
constexpr std::array<Arg, 4> kPrintSilent{
    {{"printerName", K::Text}, {"pageWidthMm", K::Number}, {"pageHeightMm", K::Number}, {"landscape", K::Boolean}}};
constexpr std::array<Arg, 5> kSaveCheque{
    {{"issueDate", K::Text}, {"payee", K::Text}, {"bank", K::Text}, {"chequeNo", K::Text}, {"amount", K::Number}}};
constexpr std::array<Arg, 2> kChequeStatus{{{"id", K::Integer}, {"isCancelled", K::Boolean}}};
constexpr std::array<Arg, 2> kIdPin{{{"id", K::Integer}, {"pin", K::Text}}};
constexpr std::array<Arg, 2> kSaveSetting{{{"key", K::Text}, {"value", K::Text}}};
constexpr std::array<Arg, 2> kGetSetting{{{"key", K::Text}, {"defaultVal", K::Text}}};
// payeesVouchers: the arguments of restore_payees_vouchers, restored in the same transaction.
constexpr std::array<Arg, 3> kRecords{{{"records", K::JsonList}, {"pin", K::OptText}, {"payeesVouchers", K::OptObject}}};
constexpr std::array<Arg, 3> kDeleteRange{{{"fromDate", K::Text}, {"toDate", K::Text}, {"pin", K::Text}}};
constexpr std::array<Arg, 1> kMessage{{{"message", K::Text}}};
constexpr std::array<Arg, 1> kUiLang{{{"uiLang", K::Text}}};
constexpr std::array<Arg, 1> kPin{{{"pin", K::Text}}};
// Reading lets oldPin be missing or null, so whether it is required is for set_master_pin to
// decide.
constexpr std::array<Arg, 2> kSetPin{{{"newPin", K::Text}, {"oldPin", K::OptText}}};
constexpr std::array<Arg, 2> kRecoveryReset{{{"responseCode", K::Text}, {"newPin", K::Text}}};
constexpr std::array<Arg, 2> kNamePin{{{"name", K::Text}, {"pin", K::Text}}};

// Inline bodies run one after another on the main thread and hold it until they return. Switching
// an entry to T also lets its body overlap with other commands.
constexpr Runs I = Runs::Inline;
constexpr Runs T = Runs::Task;

// Matching order matters only for speed; every name is distinct.
const std::array<CommandEntry, 44> kCommands{{
    {"perf_mark", I, kName, bodies::perf_mark},
    {"find_old_msi_copy", I, kNone, bodies::find_old_msi_copy},
    {"remove_old_msi_copy", T, kProductCode, bodies::remove_old_msi_copy},
    {"get_cheques_range", T, kOptRange, bodies::get_cheques_range},
    {"get_history_payees", T, kNone, bodies::get_history_payees},
    {"get_history_banks", I, kNone, bodies::get_history_banks},
    {"find_cheque_no", I, kBankChequeNo, bodies::find_cheque_no},
    {"get_due_cheques", T, kRange, bodies::get_due_cheques},
    {"get_cheque_count", I, kNone, bodies::get_cheque_count},
    {"get_payee_bank_stats", T, kNone, bodies::get_payee_bank_stats},
    {"migrate_bank_names_cmd", I, kNone, bodies::migrate_bank_names_cmd},
    {"get_saved_payees", I, kNone, bodies::get_saved_payees},
    {"get_deleted_payees", I, kNone, bodies::get_deleted_payees},
    {"get_vouchers", T, kNone, bodies::get_vouchers},
    {"save_payment_voucher", I, kVoucher, bodies::save_payment_voucher},
    {"restore_payees_vouchers", I, kRestorePayees, bodies::restore_payees_vouchers},
    {"list_printers", I, kNone, bodies::list_printers},
    {"dev_ui_lang", I, kNone, bodies::dev_ui},
    {"dev_ui_open", I, kNone, bodies::dev_ui},
    {"fetch_remote_profiles", T, kKind, bodies::fetch_remote_profiles},
    {"verify_remote_profiles", I, kVerifyRemote, bodies::verify_remote_profiles},
    {"refresh_remote_guide", T, kGuide, bodies::refresh_remote_guide},
    {"load_cached_guide", I, kNone, bodies::load_cached_guide},
    {"open_printer_preferences", I, kPrinterName, bodies::open_printer_preferences},
    {"print_silent", T, kPrintSilent, bodies::print_silent},
    {"save_cheque", I, kSaveCheque, bodies::save_cheque},
    {"get_cheques", T, kNone, bodies::get_cheques},
    {"update_cheque_status", I, kChequeStatus, bodies::update_cheque_status},
    {"delete_cheque_secure", I, kIdPin, bodies::delete_cheque_secure},
    {"ensure_backup_dir", I, kNone, bodies::ensure_backup_dir},
    {"save_app_setting", I, kSaveSetting, bodies::save_app_setting},
    {"get_app_setting", I, kGetSetting, bodies::get_app_setting},
    {"add_saved_payee", I, kName, bodies::add_saved_payee},
    {"restore_cheques", T, kRecords, bodies::restore_cheques},
    {"delete_cheques_by_range", I, kDeleteRange, bodies::delete_cheques_by_range},
    {"log_system_error", I, kMessage, bodies::log_system_error},
    {"diagnostics_report", T, kUiLang, bodies::diagnostics_report},
    {"get_app_version", I, kNone, bodies::get_app_version},
    {"verify_master_pin", I, kPin, bodies::verify_master_pin},
    {"master_pin_status", I, kNone, bodies::master_pin_status},
    {"set_master_pin", I, kSetPin, bodies::set_master_pin},
    {"pin_recovery_request_code", I, kNone, bodies::pin_recovery_request_code},
    {"pin_recovery_reset", I, kRecoveryReset, bodies::pin_recovery_reset},
    {"delete_saved_payee", I, kNamePin, bodies::delete_saved_payee},
}};

}  // namespace

std::span<const CommandEntry> command_table() { return kCommands; }

// Task jobs keep the returned pointer after the call has returned, which works because the table
// is never destroyed or changed while they run.
const CommandEntry* find_command(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    // Lengths are compared first, so bytes matter only between names of equal length: looking up
    // "get_cheques" passes "save_cheque", also 11 characters, on its bytes. Case counts.
    if (entry.name.size() == name.size() && entry.name == name) return &entry;
  }
  // On null the dispatcher returns false without calling the reply, leaving the answer to the
  // shell.
  return nullptr;
}

}  // namespace vesk
