/*
 * Carries out the master-PIN operations under the application's two locks and leaves counting,
 * lock-out and hashing to the functions of pin_lock. The two gate functions work on a database the
 * caller has already locked; the others lock it themselves before the PIN state. Recovery spans
 * two calls: the first stores a nonce with its time and hands out a code built from them, and the
 * second rebuilds the same message from the stored values to check the signed response. Time, keys
 * and random bytes come from the PinEnv passed in, so one call judges everything by a single
 * instant.
 */
#include "pin/master_pin.h"

#include <array>

#include "common/codec.h"
#include "common/text.h"
#include "config/trust_anchors.h"
#include "db/settings_store.h"
#include "pin/pin_hash.h"
#include "pin/pin_lock.h"
#include "pin/secret_text.h"

namespace vesk {

PinEnv live_pin_env() {
  return PinEnv{std::chrono::system_clock::now(), recovery_public_keys(), recovery_context(), secure_random_bytes};
}

Result<void> pin_gate(AppState& state, Db& db, std::string_view pin, std::int64_t now) {
  auto pin_state = state.lock_pin_state();
  if (!pin_state) return make_error(pin_state.error());
  return check_master_pin(db, *pin_state.value(), pin, now);
}

Result<void> pin_gate_when_set(AppState& state, Db& db, const std::optional<std::string>& pin, std::int64_t now) {
  // A hash that cannot be read is not "no PIN": the restore waits until it can be checked.
  const auto stored = get_setting(db, "master_pin_hash");
  if (!stored) return make_error(stored.error());
  if (!stored.value() || trim_unicode(*stored.value()).empty()) return {};
  // A PIN not given becomes an empty view, which check_master_pin answers with the lock error or
  // ERR_PIN_REQUIRED, without counting a failure.
  return pin_gate(state, db, pin ? std::string_view(*pin) : std::string_view(), now);
}

Result<void> verify_master_pin(AppState& state, std::string_view pin, const PinEnv& env) {
  auto db = state.lock_db();
  if (!db) return make_error(db.error());
  return pin_gate(state, *db.value(), pin, unix_seconds(env.now));
}

Result<MasterPinStatus> master_pin_status(AppState& state, const PinEnv& env) {
  auto db = state.lock_db();
  if (!db) return make_error(db.error());
  auto pin_state = state.lock_pin_state();
  if (!pin_state) return make_error(pin_state.error());
  MasterPinStatus status;
  status.is_set = is_master_pin_set(*db.value());
  // The legacy flag matters only beside a usable hash; without one there is nothing to upgrade.
  status.needs_upgrade = status.is_set && read_setting(*db.value(), "master_pin_legacy") == "1";
  status.signed_recovery_available = !env.keys.empty();
  // This query can write: a lock that has run out is cleared in memory and in settings here, which
  // is why both locks are held.
  status.locked_seconds = pin_lock_remaining(*pin_state.value(), *db.value(), unix_seconds(env.now));
  return status;
}

Result<void> set_master_pin(AppState& state, std::string_view new_pin, const std::optional<std::string>& old_pin,
                            const PinEnv& env) {
  auto db = state.lock_db();
  if (!db) return make_error(db.error());
  auto pin_state = state.lock_pin_state();
  if (!pin_state) return make_error(pin_state.error());
  // Trimmed before the format rule and the hashing, so " 123456 " is stored as six digits;
  // check_master_pin trims the same way, so the two agree.
  const SecretText fresh(trim_unicode(new_pin));
  if (!is_valid_pin_format(fresh.view())) return make_error(kErrPinFormat);
  if (!is_master_pin_set(*db.value())) return set_pin_hash(*db.value(), fresh.view());
  if (!old_pin || trim_unicode(*old_pin).empty()) return make_error(kErrOldPinRequired);
  // The old PIN goes through the counted check, so wrong guesses here add to the same lock-out.
  // The format is judged earlier, so a malformed new PIN costs no try.
  if (auto checked = check_master_pin(*db.value(), *pin_state.value(), *old_pin, unix_seconds(env.now)); !checked) {
    return checked;
  }
  return set_pin_hash(*db.value(), fresh.view());
}

Result<std::string> pin_recovery_request_code(AppState& state, const PinEnv& env) {
  if (env.keys.empty()) return make_error(kErrRecoveryNotConfigured);
  auto db = state.lock_db();
  if (!db) return make_error(db.error());
  const std::int64_t now = unix_seconds(env.now);

  std::optional<RecoveryRequest> request = load_recovery_request(*db.value());
  std::optional<std::string> nonce;
  if (request && recovery_request_current(*request, now)) nonce = hex_decode(request->nonce);
  // A current request is reused, so asking again gives the same code and a response already on its
  // way still fits. A missing or expired request, or a nonce that does not decode to eight bytes,
  // is replaced.
  if (!nonce || nonce->size() != kRecoveryNonceBytes) {
    std::array<std::uint8_t, kRecoveryNonceBytes> bytes{};
    if (auto random = env.random(bytes); !random) return make_error(random.error());
    request = RecoveryRequest{hex_encode(bytes), now};
    // Stored before the code is returned, because the reset can only check a response against the
    // saved nonce and time.
    if (auto stored = upsert_setting(*db.value(), kRecoveryRequestKey, recovery_request_json(*request)); !stored) {
      return make_error(stored.error());
    }
    nonce = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Uses the request's own time, not the present one; a different ts would change the message and
  // no signature over it would match.
  return recovery_request_code(recovery_message(state.installation_id, *nonce, request->ts));
}

Result<void> pin_recovery_reset(AppState& state, std::string_view response_code, std::string_view new_pin,
                                const PinEnv& env) {
  auto db_lock = state.lock_db();
  if (!db_lock) return make_error(db_lock.error());
  auto pin_state = state.lock_pin_state();
  if (!pin_state) return make_error(pin_state.error());
  Db& db = *db_lock.value();
  const std::int64_t now = unix_seconds(env.now);

  if (env.keys.empty()) return make_error(kErrRecoveryNotConfigured);
  const SecretText fresh(trim_unicode(new_pin));
  if (!is_valid_pin_format(fresh.view())) return make_error(kErrPinFormat);
  const auto request = load_recovery_request(db);
  if (!request) return make_error(kErrRecoveryNoRequest);
  // With ts 1000 the request still holds at 87400 and is refused at 87401. Dropping it makes the
  // next request code start from a new nonce.
  if (!recovery_request_current(*request, now)) {
    (void)delete_setting(db, kRecoveryRequestKey);
    return make_error(kErrRecoveryExpired);
  }
  const auto nonce = hex_decode(request->nonce);
  if (!nonce) return make_error(kErrRecoveryNoRequest);
  const auto signature = decode_response_code(response_code);
  if (!signature) return make_error(kErrRecoveryInvalid);
  const std::string message = recovery_message(state.installation_id, *nonce, request->ts);
  // A response that fails leaves the request stored, so a mistyped code can be entered again.
  if (!verify_recovery_response(env.keys, env.context, message, *signature)) return make_error(kErrRecoveryInvalid);

  // The new hash and the removal of the request share one commit, so an accepted response is used
  // up exactly when the PIN changes.
  auto tx = Transaction::begin_deferred(db);
  if (!tx) return make_error(tx.error());
  if (auto r = set_pin_hash(db, fresh.view()); !r) return r;
  if (auto r = delete_setting(db, kRecoveryRequestKey); !r) return r;
  if (auto r = tx.value().commit(); !r) return r;
  // Only after the commit: clearing earlier would lift the lock-out even if the new PIN were never
  // stored.
  reset_pin_state(*pin_state.value(), db);
  return {};
}

}  // namespace vesk
