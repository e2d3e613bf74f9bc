/*
 * Rebuilds the exact message that was signed and checks an Ed25519 signature over it. The profile
 * functions on top fix the key, the context and the accepted kinds.
 */
#include "remote/signed_file.h"

#include <sodium.h>

#include "common/codec.h"
#include "common/text.h"
#include "config/trust_anchors.h"

namespace vesk {

Result<void> verify_signed_file(std::string_view key_hex, std::string_view context, std::string_view name,
                                std::string_view body, std::string_view signature_text) {
  const auto key = hex_decode(key_hex);
  if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) return make_error("no profiles public key");
  const auto* key_bytes = reinterpret_cast<const unsigned char*>(key->data());
  // sodium_init may be called repeatedly: it returns 1 when already set up, and only a negative
  // result is a failure.
  if (sodium_init() < 0 || crypto_core_ed25519_is_valid_point(key_bytes) != 1)
    return make_error("bad profiles public key");

  // Trimming lets a signature file end in a line feed; the 64 bytes themselves take 88 base64
  // characters.
  const auto sig = base64_decode(trim_unicode(signature_text), Base64Padding::With);
  if (!sig || sig->size() != crypto_sign_BYTES) return make_error("signature missing or malformed");

  std::string message;
  message.reserve(context.size() + name.size() + body.size() + 2);
  // The name line ties a signature to its kind: one made for "banks" does not verify the same body
  // as "printers".
  message.append(context).append("\n").append(name).append("\n").append(body);
  // libsodium refuses a non-canonical S as RFC 8032 asks.
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                  reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                  key_bytes) != 0)
    return make_error("invalid signature");
  return {};
}

Result<void> verify_profiles(std::string_view kind, std::string_view body, std::string_view signature_text) {
  // The exact match also keeps line feeds out of the name line, where they would blur the border
  // to the body.
  if (kind != "banks" && kind != "printers") return make_error("unknown profile kind");
  return verify_signed_file(profiles_public_key(), profiles_context(), kind, body, signature_text);
}

// Accepts the same two kinds as verify_profiles; a new kind has to be added to both.
std::optional<std::string> profile_url(std::string_view kind) {
  if (kind == "banks") return "https://" + vendor_host() + "/bank-profiles.json";
  if (kind == "printers") return "https://" + vendor_host() + "/printer-profiles.json";
  return std::nullopt;
}

}  // namespace vesk
