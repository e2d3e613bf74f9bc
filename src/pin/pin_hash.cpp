#include "pin/pin_hash.h"

#include <argon2.h>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vesk {

namespace {
constexpr std::uint32_t kTimeCost = 2;
constexpr std::uint32_t kMemoryKib = 19456;
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
}  // namespace

Result<std::string> hash_pin(std::string_view pin) {
  if (sodium_init() < 0) return make_error("random source unavailable");
  std::array<std::uint8_t, kSaltBytes> salt{};
  randombytes_buf(salt.data(), salt.size());

  const std::size_t encoded_len = argon2_encodedlen(kTimeCost, kMemoryKib, kLanes, kSaltBytes, kHashBytes, Argon2_id);
  std::vector<char> encoded(encoded_len);
  const int rc = argon2_hash(kTimeCost, kMemoryKib, kLanes, pin.data(), pin.size(), salt.data(), salt.size(), nullptr,
                             kHashBytes, encoded.data(), encoded.size(), Argon2_id, ARGON2_VERSION_13);
  sodium_memzero(salt.data(), salt.size());
  if (rc != ARGON2_OK) return make_error(argon2_error_message(rc));
  return std::string(encoded.data());
}

bool is_valid_pin_format(std::string_view pin) {
  if (pin.size() < 6 || pin.size() > 8) return false;
  for (char c : pin) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace vesk
