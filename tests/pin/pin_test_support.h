#pragma once
// What the PIN tests share: a cheap stored hash, a fixed clock, and the support desk's side of a
// recovery (signing a request code with a test key from tests/keys).
#include <argon2.h>
#include <sodium.h>

#include <array>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/codec.h"
#include "config/trust_anchors.h"
#include "db/settings_store.h"
#include "db/temp_db.h"
#include "pin/master_pin.h"

namespace vesk::testing {

// A PHC text with tiny parameters, so a test can try many PINs quickly; the check reads the
// parameters from the text.
inline std::string cheap_phc(const std::string& pin, argon2_type type = Argon2_id) {
  const unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  char encoded[128];
  if (argon2_hash(1, 64, 1, pin.data(), pin.size(), salt, sizeof salt, nullptr, 32, encoded, sizeof encoded, type,
                  ARGON2_VERSION_13) != ARGON2_OK) {
    throw std::runtime_error("argon2_hash failed");
  }
  return encoded;
}

inline std::chrono::system_clock::time_point at_unix(double seconds) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

// An environment at a fixed time with the test build's recovery keys.
inline PinEnv env_at(double seconds) {
  return PinEnv{at_unix(seconds), recovery_public_keys(), recovery_context(), secure_random_bytes};
}

struct KeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> sk{};
};

// tests/keys/recovery_test_<n>.key holds the 32-byte seed in hex.
inline KeyPair test_recovery_key(int n) {
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/keys/recovery_test_" + std::to_string(n) + ".key");
  std::string hex;
  in >> hex;
  const auto seed = hex_decode(hex);
  if (!seed || seed->size() != crypto_sign_SEEDBYTES) throw std::runtime_error("bad test key file");
  KeyPair k;
  crypto_sign_seed_keypair(k.pk.data(), k.sk.data(), reinterpret_cast<const unsigned char*>(seed->data()));
  return k;
}

inline KeyPair fresh_key() {
  KeyPair k;
  crypto_sign_keypair(k.pk.data(), k.sk.data());
  return k;
}

// What support does with a request code: decode it, sign context + bytes, answer base32.
inline std::string sign_request_code(const std::string& request_code, const KeyPair& key,
                                     const std::string& context = recovery_context()) {
  std::string clean;
  for (char c : request_code) {
    if (c != '-') clean.push_back(c);
  }
  const auto bytes = base32_decode(clean);
  if (!bytes) throw std::runtime_error("request code is not base32");
  const std::string message = context + *bytes;
  std::array<std::uint8_t, crypto_sign_BYTES> sig{};
  crypto_sign_detached(sig.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       key.sk.data());
  return base32_encode(sig);
}

}  // namespace vesk::testing
