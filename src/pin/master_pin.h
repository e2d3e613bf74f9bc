#pragma once
// The master-PIN operations behind the commands, each taking the locks the way the command must:
// `db` first, then `pin_state`. The clock, the recovery keys and the random source come in
// through PinEnv so that tests can set them.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "common/result.h"
#include "common/secure_random.h"
#include "pin/recovery.h"

namespace vesk {

struct PinEnv {
  std::chrono::system_clock::time_point now;
  std::vector<RecoveryKey> keys;
  std::string context;
  RandomSource random = secure_random_bytes;
};

// The real clock, the built-in keys and context, the system's random source.
PinEnv live_pin_env();

struct MasterPinStatus {
  bool is_set = false;
  bool needs_upgrade = false;
  bool signed_recovery_available = false;
  std::int64_t locked_seconds = 0;
};

// Takes the pin_state lock ("PIN state unavailable") for one counted check; the caller holds db.
Result<void> pin_gate(AppState& state, Db& db, std::string_view pin, std::int64_t now);
// pin_gate while a master PIN is set (a PIN not given counts as blank); nothing when none is set.
Result<void> pin_gate_when_set(AppState& state, Db& db, const std::optional<std::string>& pin, std::int64_t now);

Result<void> verify_master_pin(AppState& state, std::string_view pin, const PinEnv& env);
Result<MasterPinStatus> master_pin_status(AppState& state, const PinEnv& env);
Result<void> set_master_pin(AppState& state, std::string_view new_pin, const std::optional<std::string>& old_pin,
                            const PinEnv& env);
Result<std::string> pin_recovery_request_code(AppState& state, const PinEnv& env);
Result<void> pin_recovery_reset(AppState& state, std::string_view response_code, std::string_view new_pin,
                                const PinEnv& env);

}  // namespace vesk
