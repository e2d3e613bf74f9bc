// Command bodies: backup folder and restore. Both restores hold the db lock for their whole body
// and, while a master PIN is set, ask for it first: they rewrite records wholesale.
#include "backup/backup_dir.h"
#include "backup/restore.h"
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "commands/command_table.h"
#include "common/local_time.h"
#include "pin/master_pin.h"
#include "pin/pin_lock.h"
#include "remote/remote_profiles.h"

namespace vesk::bodies {

namespace {

// The lists and vouchers of restore_payees_vouchers's arguments, read by its own rules.
Result<PayeesVouchers> read_payees_vouchers(std::string_view command, const Json& args) {
  // The nested object is checked against the other command's argument table, so both ways of
  // restoring these lists accept the same input. Error texts still carry the name of the command
  // that was actually called.
  auto read = CommandArgs::read(command, find_command("restore_payees_vouchers")->args, args);
  if (!read) return make_error(read.error());
  PayeesVouchers out{read.value().opt_text_list("savedPayees"), read.value().opt_text_list("deletedPayees"),
                     std::nullopt};
  // A missing or null value stays none, which leaves the stored vouchers alone. nlohmann::json
  // sorts object keys, so their incoming order is not carried over.
  if (const auto& given = read.value().opt_object("vouchers")) out.vouchers = nlohmann::json(*given);
  return out;
}

}  // namespace

CommandResult ensure_backup_dir(const CommandArgs&) {
  // The qualifier is needed: inside this namespace the plain name means this command body.
  auto folder = vesk::ensure_backup_dir();
  if (!folder) return make_error(folder.error());
  return Json(folder.value());
}

CommandResult restore_cheques(const CommandArgs& args) {
  std::optional<PayeesVouchers> payees_vouchers;
  // Read before the lock is taken, so a malformed nested object is refused without touching the
  // database or asking for the PIN.
  if (const auto& given = args.opt_object("payeesVouchers")) {
    auto read = read_payees_vouchers(args.command(), *given);
    if (!read) return make_error(read.error());
    payees_vouchers = std::move(read).value();
  }
  return with_state([&](AppState& state) -> CommandResult {
    auto db = state.lock_db();
    if (!db) return make_error(db.error());
    // The gate reads through the connection locked above, so it has to come after the lock and
    // before anything is written.
    if (auto gate = pin_gate_when_set(state, *db.value(), args.opt_text("pin"), unix_now()); !gate) {
      return make_error(gate.error());
    }
    auto data_dir = app_data_dir();
    if (!data_dir) return make_error(data_dir.error());
    // A null last argument restores the cheques alone; otherwise the lists and vouchers share
    // their transaction.
    auto summary = vesk::restore_cheques(*db.value(), args.json("records"), data_dir.value(),
                                         local_time_text(kFileStampFormat),
                                         payees_vouchers ? &*payees_vouchers : nullptr);
    if (!summary) return make_error(summary.error());
    Json j;
    j["inserted"] = summary.value().inserted;
    j["updated"] = summary.value().updated;
    j["skippedDuplicates"] = summary.value().skipped_duplicates;
    j["skippedInvalid"] = summary.value().skipped_invalid;
    return j;
  });
}

CommandResult restore_payees_vouchers(const CommandArgs& args) {
  // A missing or null list arrives as none and its table is kept, while [] arrives as an empty
  // list and clears the table.
  PayeesVouchers given{args.opt_text_list("savedPayees"), args.opt_text_list("deletedPayees"), std::nullopt};
  if (const auto& vouchers = args.opt_object("vouchers")) given.vouchers = nlohmann::json(*vouchers);
  return with_state([&](AppState& state) -> CommandResult {
    auto db = state.lock_db();
    if (!db) return make_error(db.error());
    if (auto gate = pin_gate_when_set(state, *db.value(), args.opt_text("pin"), unix_now()); !gate) {
      return make_error(gate.error());
    }
    return null_answer(vesk::restore_payees_vouchers(*db.value(), given));
  });
}

}  // namespace vesk::bodies
