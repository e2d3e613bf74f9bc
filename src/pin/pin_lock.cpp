/*
 * Checks the master PIN and turns repeated failures into a timed lock, keeping the PinState in
 * memory and its two settings in step. A check first asks pin_lock_remaining whether a lock still
 * runs, then compares the PIN with the stored hash, and finally either resets the state or records
 * one more failure. Times are Unix seconds passed in by the caller, and a locked_until of zero
 * means no lock.
 */
#include "pin/pin_lock.h"

#include <sqlite3.h>

#include <limits>
#include <optional>

#include "common/text.h"
#include "db/settings_store.h"
#include "pin/pin_hash.h"

namespace vesk {

namespace {

// A clock near the end of the range must not wrap into the past.
std::int64_t plus_lock(std::int64_t now) {
  // Compared by subtraction, since adding first could overflow a signed integer, which is
  // undefined.
  if (now > std::numeric_limits<std::int64_t>::max() - kPinLockSeconds) return std::numeric_limits<std::int64_t>::max();
  return now + kPinLockSeconds;
}

// Memory is set first and a failed write is ignored, so the lock still holds in this process when
// it cannot be saved.
void set_and_persist(PinState& state, Db& db, std::int64_t locked_until, std::uint32_t fail_count) {
  state.locked_until = locked_until;
  state.fail_count = fail_count;
  persist_pin_state(locked_until, fail_count, db);
}

}  // namespace

std::int64_t unix_seconds(std::chrono::system_clock::time_point when) {
  // Half a second before 1970 gives -1, where a truncating cast would give 0.
  return std::chrono::floor<std::chrono::seconds>(when.time_since_epoch()).count();
}

std::int64_t unix_now() { return unix_seconds(std::chrono::system_clock::now()); }

std::string pin_locked_text(std::int64_t seconds) { return "ERR_PIN_LOCKED:" + std::to_string(seconds); }

void persist_pin_state(std::int64_t locked_until, std::uint32_t fail_count, Db& db) {
  // One commit: a kill between two would store the reset count without the lock (five fresh tries).
  std::optional<Transaction> tx;
  // Nonzero means no transaction is open. Inside a caller's transaction SQLite would refuse
  // another BEGIN, so the writes join that one and its commit decides.
  if (sqlite3_get_autocommit(db.raw()) != 0) {
    auto begun = Transaction::begin_deferred(db);
    if (begun) tx.emplace(std::move(begun).value());
  }
  (void)upsert_setting(db, "master_pin_fail_count", std::to_string(fail_count));
  (void)upsert_setting(db, "master_pin_locked_until", std::to_string(locked_until));
  if (tx) (void)tx->commit();
}

std::int64_t pin_lock_remaining(PinState& state, Db& db, std::int64_t now) {
  if (state.locked_until == 0) return 0;
  const std::int64_t latest = plus_lock(now);
  // Happens when the clock was set back or the stored value is odd. At now 1000, a lock until 5000
  // becomes 1300 and 300 is returned, while one until 1120 is left alone and returns 120.
  if (state.locked_until > latest) {
    set_and_persist(state, db, latest, state.fail_count);
    return kPinLockSeconds;
  }
  if (state.locked_until > now) return state.locked_until - now;
  // The failure count goes with the lock, so counting starts afresh.
  set_and_persist(state, db, 0, 0);
  return 0;
}

void reset_pin_state(PinState& state, Db& db) {
  if (state.locked_until != 0 || state.fail_count != 0) set_and_persist(state, db, 0, 0);
}

bool is_master_pin_set(Db& db) {
  const auto stored = read_setting(db, "master_pin_hash");
  return stored && !trim_unicode(*stored).empty();
}

Result<void> check_master_pin(Db& db, PinState& state, std::string_view pin, std::int64_t now) {
  // Comes before any look at the PIN, so even the right one is refused while the lock runs.
  if (const std::int64_t left = pin_lock_remaining(state, db, now); left > 0) return make_error(pin_locked_text(left));
  const std::string_view trimmed = trim_unicode(pin);
  if (trimmed.empty()) return make_error(kErrPinRequired);
  const auto stored = read_setting(db, "master_pin_hash");
  if (!stored || trim_unicode(*stored).empty()) return make_error(kErrPinNotSet);
  if (verify_pin_hash(*stored, trimmed)) {
    reset_pin_state(state, db);
    return {};
  }
  // A count read from settings may be anything; it must not wrap back to zero.
  const std::uint32_t failures =
      state.fail_count == std::numeric_limits<std::uint32_t>::max() ? state.fail_count : state.fail_count + 1;
  // Failures one to four return ERR_PIN_INVALID; the fifth makes 5 > 4 and locks. The count is
  // stored as zero with the lock, so its end brings a full set of tries.
  if (failures > kPinFailuresAllowed) {
    set_and_persist(state, db, plus_lock(now), 0);
    return make_error(pin_locked_text(kPinLockSeconds));
  }
  set_and_persist(state, db, state.locked_until, failures);
  return make_error(kErrPinInvalid);
}

Result<void> set_pin_hash(Db& db, std::string_view pin) {
  // Hashed before anything is written, so a hashing failure leaves the stored PIN as it was.
  auto phc = hash_pin(pin);
  if (!phc) return make_error(phc.error());
  if (auto r = upsert_setting(db, "master_pin_hash", phc.value()); !r) return r;
  // Removing master_pin_legacy also ends the needs_upgrade answer of master_pin_status.
  for (const char* legacy : {"master_pin_legacy", "master_pin", "master_admin_pin"}) {
    if (auto r = delete_setting(db, legacy); !r) return r;
  }
  return {};
}

}  // namespace vesk
