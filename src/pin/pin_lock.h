#pragma once
// The master PIN's check with its failure count and five-minute lock-out, and storing a new PIN.
// Callers hold the AppState.db lock and, for everything that takes a PinState, the pin_state lock
// after it. Every change of the state is written through to settings at once.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "common/result.h"
#include "db/db.h"

namespace vesk {

inline constexpr const char* kErrPinRequired = "ERR_PIN_REQUIRED";
inline constexpr const char* kErrPinNotSet = "ERR_PIN_NOT_SET";
inline constexpr const char* kErrPinInvalid = "ERR_PIN_INVALID";
inline constexpr const char* kErrPinFormat = "ERR_PIN_FORMAT";
inline constexpr const char* kErrOldPinRequired = "ERR_OLD_PIN_REQUIRED";

inline constexpr std::int64_t kPinLockSeconds = 300;
// The fifth failure in a row locks.
inline constexpr std::uint32_t kPinFailuresAllowed = 4;

// Whole Unix seconds, floored, so instants before 1970 stay negative and ordered.
std::int64_t unix_seconds(std::chrono::system_clock::time_point when);
std::int64_t unix_now();

// "ERR_PIN_LOCKED:<seconds>"
std::string pin_locked_text(std::int64_t seconds);

// master_pin_fail_count, then master_pin_locked_until, in one transaction (or in the caller's);
// a failing write is ignored.
void persist_pin_state(std::int64_t locked_until, std::uint32_t fail_count, Db& db);

// Seconds of lock-out left at `now`. A lock that ran out is cleared, and one further ahead than
// a whole lock-out is pulled back to now + 300; both are persisted.
std::int64_t pin_lock_remaining(PinState& state, Db& db, std::int64_t now);

// Clears both fields (and persists) unless they are already zero.
void reset_pin_state(PinState& state, Db& db);

// A usable master_pin_hash is stored (present and not blank).
bool is_master_pin_set(Db& db);

// The PIN check: refused while locked; blank and unset are not counted; a wrong PIN (or an
// unusable stored hash) counts, and the fifth in a row locks for 300 seconds.
Result<void> check_master_pin(Db& db, PinState& state, std::string_view pin, std::int64_t now);

// Stores the hash of `pin` and drops the legacy keys; leaves PinState alone.
Result<void> set_pin_hash(Db& db, std::string_view pin);

}  // namespace vesk
