// Command bodies: deleted payees, payment vouchers, the bank-name migration on request.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "db/bank_rename.h"
#include "db/payee_voucher_store.h"

namespace vesk::bodies {

// Runs Inline with the database lock held, so the main thread waits until the migration is done.
CommandResult migrate_bank_names_cmd(const CommandArgs&) {
  return with_db([](Db& db) -> CommandResult {
    auto summary = migrate_bank_names(db);
    if (!summary) return make_error(summary.error());
    // The page gets one total: 2 entries in keys and 5 updated give 7. It cannot tell the two
    // parts apart.
    return Json(static_cast<int64_t>(summary.value().keys.size()) + summary.value().updated);
  });
}

CommandResult get_deleted_payees(const CommandArgs&) {
  return with_db([](Db& db) -> CommandResult {
    auto names = list_deleted_payees(db);
    if (!names) return make_error(names.error());
    return Json(names.value());
  });
}

CommandResult get_vouchers(const CommandArgs&) {
  return with_db([](Db& db) -> CommandResult {
    auto vouchers = read_vouchers(db);
    if (!vouchers) return make_error(vouchers.error());
    // The result is local to this lambda, so it can be moved out instead of copying a possibly
    // long list.
    return std::move(vouchers.value());
  });
}

CommandResult save_payment_voucher(const CommandArgs& args) {
  // The conversion from Json to nlohmann::json changes member order: the page's order is dropped
  // and keys are sorted, so {"b":1,"a":2} is handed on as a, then b.
  return with_db([&](Db& db) { return null_answer(save_voucher(db, args.integer("chequeId"), nlohmann::json(args.json("data")))); });
}

}  // namespace vesk::bodies
