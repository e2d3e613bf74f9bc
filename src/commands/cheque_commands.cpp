// Command bodies: the cheque register. The checks that need no database answer before the
// lock is taken; everything else runs with the AppState.db lock held. The lists answer with their
// JSON text written here, on the worker (written_answer).
#include "cheques/cheque_dates.h"
#include "cheques/register.h"
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "commands/invoke.h"
#include "common/rfc3339.h"

namespace vesk::bodies {

namespace {

// T is deduced from both the result and the encoder, so the two must agree exactly; encode runs
// just on success.
template <class T>
CommandResult to_reply(Result<T> r, Json (*encode)(const T&)) {
  if (!r) return make_error(r.error());
  return encode(r.value());
}

// Has the exact signature to_reply expects for JsonRows, so it can be passed as the encoder by
// name.
Json written_rows(const JsonRows& rows) { return written_answer(rows.text.view(), rows.rows); }

}  // namespace

CommandResult save_cheque(const CommandArgs& args) {
  auto cheque = vesk::check_new_cheque(args.text("issueDate"), args.text("payee"), args.text("bank"),
                                 args.text("chequeNo"), args.number("amount"));
  if (!cheque) return make_error(cheque.error());
  // The creation time is read inside the lock, so a save that waited for another one is stamped
  // when its own turn comes, not when it was requested.
  return with_db([&](Db& db) { return null_answer(vesk::insert_cheque(db, cheque.value(), now_rfc3339())); });
}

CommandResult find_cheque_no(const CommandArgs& args) {
  return with_db([&](Db& db) -> CommandResult {
    auto hit = vesk::find_cheque_no(db, args.text("bank"), args.text("chequeNo"));
    if (!hit) return make_error(hit.error());
    // No such cheque is answered with null, not with an error.
    if (!hit.value()) return Json(nullptr);
    return Json(cheque_row_json(*hit.value()));
  });
}

CommandResult get_history_banks(const CommandArgs&) {
  return with_db([](Db& db) { return to_reply(vesk::get_history_banks_json(db), written_rows); });
}

CommandResult get_cheque_count(const CommandArgs&) {
  return with_db([](Db& db) -> CommandResult {
    auto n = vesk::get_cheque_count(db);
    if (!n) return make_error(n.error());
    return Json(n.value());
  });
}

CommandResult update_cheque_status(const CommandArgs& args) {
  return with_db([&](Db& db) {
    return null_answer(vesk::update_cheque_status(db, args.integer("id"), args.boolean("isCancelled")));
  });
}

CommandResult get_saved_payees(const CommandArgs&) {
  return with_db([](Db& db) { return to_reply(vesk::get_saved_payees_json(db), written_rows); });
}

CommandResult add_saved_payee(const CommandArgs& args) {
  // The trimmed name from the check is what gets stored, not the argument as sent.
  auto name = vesk::check_payee_name(args.text("name"));
  if (!name) return make_error(name.error());
  return with_db([&](Db& db) { return null_answer(vesk::add_saved_payee(db, name.value())); });
}

namespace {

// Every row of the register (Show All): the lock is held while the rows are read, and released
// before their text is written.
CommandResult all_rows_written() {
  // The lock is taken by hand because with_db would hold it until the answer is complete, text
  // included.
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  ChequeRowsCopy rows;
  {
    auto db = state.value()->lock_db();
    if (!db) return make_error(db.error());
    auto all = vesk::copy_all_cheques(*db.value());
    if (!all) return make_error(all.error());
    // The rows move to the outer variable because db, and with it the lock, ends at the closing
    // brace.
    rows = std::move(all).value();
  }
  const JsonText text = cheque_rows_json_text(rows);
  const size_t count = rows.size();
  // Frees the packed rows before the answer is built, so they do not take up memory beside the
  // text. The count is read first because this resets it to 0.
  rows = {};
  return written_answer(text.view(), count);
}

}  // namespace

CommandResult get_cheques_range(const CommandArgs& args) {
  // Both bounds are parsed before anything else, so a bad date is answered without touching the
  // database; a bad "from" is reported ahead of a bad "to".
  auto from = vesk::parse_date_arg(args.opt_text("from"));
  if (!from) return make_error(from.error());
  auto to = vesk::parse_date_arg(args.opt_text("to"));
  if (!to) return make_error(to.error());
  // With no bound at all, the result is the whole register, so it takes the path that writes
  // outside the lock. One bound is enough to go through the range query.
  if (!from.value() && !to.value()) return all_rows_written();
  // A range is written while its rows are stepped.
  return with_db(
      [&](Db& db) { return to_reply(vesk::query_cheques_range_json(db, from.value(), to.value()), written_rows); });
}

CommandResult get_cheques(const CommandArgs&) { return all_rows_written(); }

CommandResult get_due_cheques(const CommandArgs& args) {
  // text() reads required strings, so both are present here; a blank one is answered by
  // check_due_range before the lock.
  auto range = vesk::check_due_range(args.text("from"), args.text("to"));
  if (!range) return make_error(range.error());
  return with_db([&](Db& db) { return to_reply(vesk::get_due_cheques_json(db, range.value()), written_rows); });
}

CommandResult get_history_payees(const CommandArgs&) {
  return with_db([](Db& db) { return to_reply(vesk::get_history_payees_json(db), written_rows); });
}

CommandResult get_payee_bank_stats(const CommandArgs&) {
  return with_db([](Db& db) { return to_reply(vesk::get_payee_bank_stats_json(db), written_rows); });
}

}  // namespace vesk::bodies
