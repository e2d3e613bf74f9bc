/*
 * Reads a stored recovery request, builds the bytes to be signed and a code to pass on, and checks
 * the typed answer. Nothing is kept between calls and no step checks that an earlier one ran, so
 * the order is the caller's: load, test the age with recovery_request_current, then build the
 * message. The answer goes through decode_response_code into verify_recovery_response, which looks
 * at no times. That check needs the message rebuilt from the same identifier, nonce and time, as
 * one changed byte makes the signature fail.
 */
#include "pin/recovery.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "common/codec.h"
#include "config/trust_anchors.h"
#include "db/settings_store.h"
#include "pin/secret_text.h"

namespace vesk {

namespace {

constexpr std::size_t kCodeGroup = 5;

// The types are tested first because get<> throws on a mismatch, and a damaged setting must end as
// "no request".
std::optional<RecoveryRequest> request_from(const nlohmann::json& nonce, const nlohmann::json& ts) {
  if (!nonce.is_string() || !ts.is_number_integer()) return std::nullopt;
  // An unsigned value beyond the signed range is not a time.
  if (ts.is_number_unsigned() && ts.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return RecoveryRequest{nonce.get<std::string>(), ts.get<std::int64_t>()};
}

}  // namespace

std::vector<RecoveryKey> recovery_public_keys() {
  std::vector<RecoveryKey> keys;
  for (const RecoveryKeyRecord& record : recovery_key_records()) {
    RecoveryKey key{};
    // Skips the id byte. std::copy checks no bounds, so the rest of a record must fit the key's 32
    // bytes.
    std::copy(record.begin() + 1, record.end(), key.begin());
    keys.push_back(key);
  }
  return keys;
}

std::optional<RecoveryRequest> load_recovery_request(Db& db) {
  const auto text = read_setting(db, kRecoveryRequestKey);
  if (!text) return std::nullopt;
  const auto value = json_or_none(*text);
  if (!value) return std::nullopt;
  if (value->is_object()) {
    if (!value->contains("nonce") || !value->contains("ts")) return std::nullopt;
    return request_from(value->at("nonce"), value->at("ts"));
  }
  // The array form goes by position: ["ab", 5] reads the same as {"nonce": "ab", "ts": 5}.
  if (value->is_array() && value->size() == 2) return request_from((*value)[0], (*value)[1]);
  return std::nullopt;
}

std::string recovery_request_json(const RecoveryRequest& request) {
  nlohmann::ordered_json j;
  j["nonce"] = request.nonce;
  j["ts"] = request.ts;
  return j.dump();
}

// Both limits are inclusive. With now = 1000000, times from 913600 to 1000300 pass, while 913599
// and 1000301 are refused.
bool recovery_request_current(const RecoveryRequest& request, std::int64_t now) {
  // Compared without forming now + 300 or now - ts, which could overflow for absurd stored times.
  const bool not_ahead = request.ts <= now || request.ts - now <= kRecoveryClockSkewSeconds;
  const bool not_old = request.ts >= now || now - request.ts <= kRecoveryValiditySeconds;
  return not_ahead && not_old;
}

std::string recovery_message(std::string_view identifier, std::string_view nonce_bytes, std::int64_t ts) {
  std::string message;
  message.reserve(1 + 8 + nonce_bytes.size() + identifier.size());
  message.push_back('\x01');
  // Unsigned, so the shifts take a negative time's bit pattern unchanged. A ts of 258 ends in the
  // bytes 01 02.
  const auto bits = static_cast<std::uint64_t>(ts);
  for (int shift = 56; shift >= 0; shift -= 8) message.push_back(static_cast<char>((bits >> shift) & 0xFF));
  message.append(nonce_bytes);
  message.append(identifier);
  return message;
}

std::size_t chunk_count(std::size_t length, std::size_t size) { return (length + size - 1) / size; }

std::string recovery_request_code(std::string_view message) {
  const std::string plain =
      base32_encode({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()});
  std::string code;
  const std::size_t groups = chunk_count(plain.size(), kCodeGroup);
  for (std::size_t g = 0; g < groups; ++g) {
    if (g > 0) code.push_back('-');
    // append stops at the end of the text, so the last group may be shorter: 12 characters give
    // groups of 5, 5 and 2.
    code.append(plain, g * kCodeGroup, kCodeGroup);
  }
  return code;
}

std::optional<std::string> decode_response_code(std::string_view typed) {
  SecretText clean;
  // Filtering never lengthens the text, so this one reservation prevents regrowth, which would
  // leave unwiped copies in freed memory.
  clean.reserve(typed.size());
  for (char c : typed) {
    if (c >= 'a' && c <= 'z') {
      clean.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      clean.push_back(c);
    }
  }
  auto bytes = base32_decode(clean.view());
  if (!bytes || bytes->size() != crypto_sign_BYTES) return std::nullopt;
  return bytes;
}

bool verify_recovery_response(std::span<const RecoveryKey> keys, std::string_view context, std::string_view message,
                              std::string_view signature) {
  if (signature.size() != crypto_sign_BYTES || sodium_init() < 0) return false;
  std::string signed_message;
  signed_message.reserve(context.size() + message.size());
  signed_message.append(context).append(message);
  for (const RecoveryKey& key : keys) {
    // A key that is no curve point is skipped; libsodium also insists on a canonical S.
    if (crypto_core_ed25519_is_valid_point(key.data()) != 1) continue;
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                    reinterpret_cast<const unsigned char*>(signed_message.data()),
                                    signed_message.size(), key.data()) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace vesk
