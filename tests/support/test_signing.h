#pragma once
// Signs documents as the vendor's server does, with the secret halves in tests/keys.
#include <sodium.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/codec.h"

namespace vesk::test {

struct TestKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  std::string public_hex() const { return hex_encode(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk)); }
};

// A key pair from a seed file of tests/keys ("profiles_test.key").
inline TestKey test_key(const std::string& name) {
  std::ifstream in(std::string(VESK_SOURCE_DIR "/tests/keys/") + name, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto seed = hex_decode(text.substr(0, 64));
  if (!seed || seed->size() != crypto_sign_SEEDBYTES || sodium_init() < 0) throw std::runtime_error("bad test key " + name);
  TestKey k;
  crypto_sign_seed_keypair(k.pk, k.sk, reinterpret_cast<const unsigned char*>(seed->data()));
  return k;
}

// A fresh key that nothing trusts.
inline TestKey stranger_key() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  TestKey k;
  crypto_sign_keypair(k.pk, k.sk);
  return k;
}

// The signature file's text (padded base64, no line feed) over context, LF, name, LF, body.
inline std::string sign_document(const TestKey& key, const std::string& context, const std::string& name,
                                 const std::string& body) {
  const std::string message = context + "\n" + name + "\n" + body;
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.sk);
  return base64_encode(std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
}

}  // namespace vesk::test
