/*
 * Deletes cheques and saved payees once the master PIN has been accepted. Each operation holds the
 * database lock from its first step to its return, so the rows it examined cannot change through
 * another holder of that lock before they are deleted. The single-cheque path locks the PIN state
 * itself and calls check_master_pin, while the other two go through pin_gate, which takes that
 * lock just for the check. After cheques are deleted, vouchers left without one are purged as a
 * best effort.
 */
#include "pin/guarded_deletions.h"

#include <set>
#include <string>

#include "common/rfc3339.h"
#include "common/text.h"
#include "db/payee_voucher_store.h"
#include "pin/master_pin.h"
#include "pin/pin_lock.h"

namespace vesk {

namespace {

// Whole seconds from `created` to `now`, rounded toward zero.
std::int64_t elapsed_seconds(std::chrono::system_clock::time_point created, std::chrono::system_clock::time_point now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - created).count();
}

}  // namespace

Result<void> delete_cheque_secure(AppState& state, std::int64_t id, std::string_view pin,
                                  std::chrono::system_clock::time_point now) {
  auto db_lock = state.lock_db();
  if (!db_lock) return make_error(db_lock.error());
  // Taken after the database lock, the same order as in pin_gate; reversing it in one place could
  // deadlock two threads.
  auto pin_state = state.lock_pin_state();
  if (!pin_state) return make_error(pin_state.error());
  Db& db = *db_lock.value();

  std::optional<std::string> created_text;
  if (auto stmt = db_prepare(db, "SELECT created_at FROM cheques WHERE id = ?1")) {
    created_text = row_text_or_none(query_optional_text(db, stmt.value(), {id}));
  }
  // A statement that cannot be prepared ends here too, reported as a missing cheque.
  if (!created_text) return make_error(kErrChequeNotFound);
  const auto created = parse_creation_time(trim_unicode(*created_text));
  // A creation time that cannot be parsed counts as outside the window.
  if (!created) return make_error(kErrDeleteWindowExpired);
  const std::int64_t elapsed = elapsed_seconds(*created, now);
  // 0 and 300 seconds pass, 301 does not. A negative value means the cheque is dated after `now`,
  // which is refused as well.
  if (elapsed < 0 || elapsed > kDeleteWindowSeconds) return make_error(kErrDeleteWindowExpired);

  if (auto checked = check_master_pin(db, *pin_state.value(), pin, unix_seconds(now)); !checked) return checked;
  // Once this succeeds the cheque is gone, so a failing voucher purge does not turn the answer
  // into an error.
  if (auto r = db_execute(db, "DELETE FROM cheques WHERE id = ?1", {id}); !r) return make_error(r.error());
  (void)purge_orphan_vouchers(db);
  return {};
}

Result<std::int64_t> delete_cheques_by_range(AppState& state, std::string_view from_date, std::string_view to_date,
                                             std::string_view pin, std::chrono::system_clock::time_point now) {
  auto db_lock = state.lock_db();
  if (!db_lock) return make_error(db_lock.error());
  Db& db = *db_lock.value();
  // Checked before the range is read, so a wrong PIN is counted even when the range is empty.
  if (auto gate = pin_gate(state, db, pin, unix_seconds(now)); !gate) return make_error(gate.error());

  // Both bounds are included; a `from_date` that sorts after `to_date` matches nothing and gives
  // 0.
  auto stmt = db_prepare(db, "SELECT id FROM cheques WHERE issue_date >= ?1 AND issue_date <= ?2");
  if (!stmt) return make_error(stmt.error());
  if (auto bound = stmt.value().bind({from_date, to_date}); !bound) return make_error(bound.error());
  std::set<std::int64_t> ids;
  while (true) {
    auto row = stmt.value().step();
    if (!row) return make_error(row.error());
    if (!row.value()) break;
    if (auto id = stmt.value().column_integer(0)) ids.insert(id.value());
  }
  // Ends the read first, since SQLite refuses to VACUUM while a statement on the connection is
  // running.
  stmt.value().reset();
  if (ids.empty()) return std::int64_t{0};

  auto deleted =
      db_execute(db, "DELETE FROM cheques WHERE issue_date >= ?1 AND issue_date <= ?2", {from_date, to_date});
  if (!deleted) return make_error(deleted.error());
  (void)purge_orphan_vouchers(db);
  (void)db_execute_no_params(db, "VACUUM");
  // Counts the cheques alone, not the purged vouchers; a failed purge or VACUUM does not change
  // it.
  return deleted.value();
}

Result<void> delete_saved_payee(AppState& state, std::string_view name, std::string_view pin,
                                std::chrono::system_clock::time_point now) {
  auto db_lock = state.lock_db();
  if (!db_lock) return make_error(db_lock.error());
  Db& db = *db_lock.value();
  if (auto gate = pin_gate(state, db, pin, unix_seconds(now)); !gate) return gate;

  const std::string_view trimmed = trim_unicode(name);
  // Comes after the PIN check, so a blank name with a wrong PIN is still an error.
  if (trimmed.empty()) return {};
  // Both statements share one transaction, so a name is not recorded as deleted while it stays
  // among the saved payees, or the reverse.
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  if (auto r = db_execute(db, "INSERT OR IGNORE INTO deleted_payees(name) VALUES (?1)", {trimmed}); !r) {
    return make_error(r.error());
  }
  if (auto r = db_execute(db, "DELETE FROM saved_payees WHERE name = ?1", {trimmed}); !r) return make_error(r.error());
  return tx.value().commit();
}

}  // namespace vesk
