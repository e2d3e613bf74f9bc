#pragma once
// Signed PIN recovery: the pending request, the request code the user sends to support, and the
// check of the response code against the built-in Ed25519 keys.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db.h"

namespace vesk {

inline constexpr const char* kErrRecoveryNotConfigured = "ERR_RECOVERY_NOT_CONFIGURED";
inline constexpr const char* kErrRecoveryNoRequest = "ERR_RECOVERY_NO_REQUEST";
inline constexpr const char* kErrRecoveryExpired = "ERR_RECOVERY_EXPIRED";
inline constexpr const char* kErrRecoveryInvalid = "ERR_RECOVERY_INVALID";

inline constexpr const char* kRecoveryRequestKey = "pin_recovery_request";
inline constexpr std::size_t kRecoveryNonceBytes = 8;
// A request stays usable this long after its time, and is refused when dated further ahead than the skew.
inline constexpr std::int64_t kRecoveryValiditySeconds = 86400;
inline constexpr std::int64_t kRecoveryClockSkewSeconds = 300;

using RecoveryKey = std::array<std::uint8_t, 32>;

struct RecoveryRequest {
  std::string nonce;  // 16 hex digits as stored
  std::int64_t ts = 0;
};

// The built-in keys without their id bytes, in table order.
std::vector<RecoveryKey> recovery_public_keys();

// The stored request; none for an absent or unreadable setting, or one of another shape.
std::optional<RecoveryRequest> load_recovery_request(Db& db);
// {"nonce": ..., "ts": ...}
std::string recovery_request_json(const RecoveryRequest& request);

// ts <= now + 300 and now - ts <= 86400.
bool recovery_request_current(const RecoveryRequest& request, std::int64_t now);

// 0x01, ts (big-endian, 8 bytes), the nonce bytes, the identifier's UTF-8 bytes.
std::string recovery_message(std::string_view identifier, std::string_view nonce_bytes, std::int64_t ts);

// Groups of `size` in `length`, rounded up.
std::size_t chunk_count(std::size_t length, std::size_t size);

// The request bytes as base32 in groups of five joined by "-".
std::string recovery_request_code(std::string_view message);

// The 64 signature bytes of a typed response: only ASCII letters and digits are kept, folded to
// upper case, then read as strict unpadded base32. Nothing when that fails or the length is wrong.
std::optional<std::string> decode_response_code(std::string_view typed);

// True when the first key (in order) that verifies `signature` over context + message exists.
bool verify_recovery_response(std::span<const RecoveryKey> keys, std::string_view context, std::string_view message,
                              std::string_view signature);

}  // namespace vesk
