/*
 * Checks data against a detached minisign signature and a public key file given as base64.
 * verify_minisign unpacks the key, then the signature text, by splitting each into lines and
 * decoding the base64 lines in them. The checks then run in a fixed order: key id, signature over
 * the data, signature over the trusted comment. The first one that fails ends the call with its
 * error text, and no state is kept between calls.
 */
#include "shell/minisign.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace vesk {

namespace {

// Drops one '\r' before each line end, so Windows line ends parse alike. Empty lines in the middle
// are kept, because the callers pick lines by position; a final line end adds no extra entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

struct PublicKey {
  std::array<unsigned char, 8> key_id;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> pk;
};

// The outer base64 gives a text whose second line is base64 again: 2 bytes of kind, 8 of key id
// and 32 of key, 42 in all. The exact size check keeps both copies below within bounds. The first
// line is not examined.
Result<PublicKey> read_public_key(const std::string& public_key_b64) {
  auto file = decode_base64(public_key_b64);
  if (!file) return make_error("The updater's public key is not valid base64");
  auto lines = lines_of(*file);
  if (lines.size() < 2) return make_error("The updater's public key is not a minisign key file");
  auto raw = decode_base64(lines[1]);
  if (!raw || raw->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES || raw->compare(0, 2, "Ed") != 0)
    return make_error("The updater's public key is not a minisign Ed25519 key");
  PublicKey k{};
  std::copy(raw->begin() + 2, raw->begin() + 10, k.key_id.begin());
  std::copy(raw->begin() + 10, raw->end(), k.pk.begin());
  return k;
}

}  // namespace

std::optional<std::string> decode_base64(const std::string& text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first character it cannot use and still reports
  // success. Comparing `end` with the end of the text turns leftover characters, even a single
  // line end, into a failure.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(len);
  return out;
}

Result<void> verify_minisign(std::span<const std::uint8_t> data, const std::string& signature,
                             const std::string& public_key_b64) {
  // sodium_init returns 1 when the library is already set up, so only a negative value is a
  // failure.
  if (sodium_init() < 0) return make_error("The signature could not be checked: no crypto library");
  auto key = read_public_key(public_key_b64);
  if (!key) return make_error(key.error());

  std::string sig_file = signature;
  if (sig_file.rfind("untrusted comment:", 0) != 0) {
    auto decoded = decode_base64(signature);
    if (!decoded) return make_error("The signature could not be decoded: it is not valid base64");
    sig_file = *decoded;
  }
  auto lines = lines_of(sig_file);
  const std::string trusted_prefix = "trusted comment: ";
  if (lines.size() < 4 || lines[2].rfind(trusted_prefix, 0) != 0)
    return make_error("The signature could not be decoded: it is not a minisign signature");
  auto sig = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  if (!sig || sig->size() != 2 + 8 + crypto_sign_BYTES || !global || global->size() != crypto_sign_BYTES)
    return make_error("The signature could not be decoded: it is not a minisign signature");
  const std::string alg = sig->substr(0, 2);
  if (alg != "Ed" && alg != "ED") return make_error("The signature could not be decoded: unknown signature kind");
  // The key id is just a label that allows a clearer error; the proof is the signature check
  // below.
  if (sig->compare(2, 8, reinterpret_cast<const char*>(key.value().key_id.data()), 8) != 0)
    return make_error(kSignatureOtherKey);

  const auto* sig_bytes = reinterpret_cast<const unsigned char*>(sig->data() + 10);
  int bad;
  // "ED" signs the 64-byte BLAKE2b hash of the data, "Ed" the data itself. The digest length
  // affects the hash, so another buffer size would make valid signatures fail.
  if (alg == "ED") {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, data.data(), data.size(), nullptr, 0);
    bad = crypto_sign_verify_detached(sig_bytes, digest, sizeof digest, key.value().pk.data());
  } else {
    bad = crypto_sign_verify_detached(sig_bytes, data.data(), data.size(), key.value().pk.data());
  }
  if (bad) return make_error(kSignatureFailed);

  // The trusted comment is bound to the signature by the global signature.
  std::string global_msg(sig->data() + 10, crypto_sign_BYTES);
  // The signed message is the 64 signature bytes, without kind and key id, followed by the comment
  // without its prefix.
  global_msg += lines[2].substr(trusted_prefix.size());
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(global_msg.data()), global_msg.size(),
                                  key.value().pk.data()) != 0)
    return make_error(kSignatureFailed);
  return {};
}

}  // namespace vesk
