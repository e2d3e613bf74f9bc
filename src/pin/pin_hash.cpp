/*
 * Turns a PIN into a self-describing Argon2 text and checks a PIN against such a text. New hashes
 * use the fixed settings below, while verification takes its settings from the stored text.
 */
#include "pin/pin_hash.h"

#include <argon2.h>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_random.h"

namespace vesk {

namespace {
// Changing these costs affects new hashes only; stored ones carry their own values and still
// verify.
constexpr std::uint32_t kTimeCost = 2;
constexpr std::uint32_t kMemoryKib = 19456;
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
}  // namespace

Result<std::string> hash_pin(std::string_view pin) {
  std::array<std::uint8_t, kSaltBytes> salt{};
  if (auto random = secure_random_bytes(salt); !random) return make_error(random.error());

  // Includes the terminating zero, so the 97-character text needs 98 bytes.
  const std::size_t encoded_len = argon2_encodedlen(kTimeCost, kMemoryKib, kLanes, kSaltBytes, kHashBytes, Argon2_id);
  std::vector<char> encoded(encoded_len);
  // The null pointer skips the raw hash, as only the encoded text is wanted.
  const int rc = argon2_hash(kTimeCost, kMemoryKib, kLanes, pin.data(), pin.size(), salt.data(), salt.size(), nullptr,
                             kHashBytes, encoded.data(), encoded.size(), Argon2_id, ARGON2_VERSION_13);
  sodium_memzero(salt.data(), salt.size());
  if (rc != ARGON2_OK) return make_error(argon2_error_message(rc));
  return std::string(encoded.data());
}

bool verify_pin_hash(std::string_view phc, std::string_view pin) {
  argon2_type type;
  // The closing '$' keeps the variants apart: without it "$argon2i" would also match an argon2id
  // text.
  if (phc.starts_with("$argon2id$")) {
    type = Argon2_id;
  } else if (phc.starts_with("$argon2i$")) {
    type = Argon2_i;
  } else if (phc.starts_with("$argon2d$")) {
    type = Argon2_d;
  } else {
    return false;
  }
  const std::string encoded(phc);  // argon2_verify wants a terminated text
  // A wrong PIN and a malformed text both come back as false.
  return argon2_verify(encoded.c_str(), pin.data(), pin.size(), type) == ARGON2_OK;
}

bool is_valid_pin_format(std::string_view pin) {
  // With digits alone allowed, bytes and characters are the same count.
  if (pin.size() < 6 || pin.size() > 8) return false;
  for (char c : pin) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace vesk
