#pragma once
// The deletions a master PIN guards: a cheque printed a moment ago, all cheques of a date range,
// a saved payee. Each takes the locks itself (`db`, then `pin_state`).
#include <chrono>
#include <cstdint>
#include <string_view>

#include "app/app_state.h"
#include "common/result.h"

namespace vesk {

inline constexpr const char* kErrChequeNotFound = "ERR_CHEQUE_NOT_FOUND";
inline constexpr const char* kErrDeleteWindowExpired = "ERR_DELETE_WINDOW_EXPIRED";
// A misprint may be taken back for this long after it was saved, both ends included.
inline constexpr std::int64_t kDeleteWindowSeconds = 300;

// The window is judged before the PIN, so a PIN given for a cheque outside it is not counted.
Result<void> delete_cheque_secure(AppState& state, std::int64_t id, std::string_view pin,
                                  std::chrono::system_clock::time_point now);
// The number of cheques deleted; 0 (and no VACUUM) when the range holds none.
Result<std::int64_t> delete_cheques_by_range(AppState& state, std::string_view from_date, std::string_view to_date,
                                             std::string_view pin, std::chrono::system_clock::time_point now);
// Records the name as deleted and removes it from the saved payees; a blank name changes nothing.
Result<void> delete_saved_payee(AppState& state, std::string_view name, std::string_view pin,
                                std::chrono::system_clock::time_point now);

}  // namespace vesk
