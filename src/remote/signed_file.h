#pragma once
// Detached Ed25519 signatures of the vendor's documents. The signed message is the family's
// context text, a line feed, the name line, a line feed and the body bytes unchanged; the
// signature file is padded standard base64 of the 64 signature bytes, white space around it
// ignored.
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vesk {

// `key_hex`: the 32-byte public key as hex. Fails with, in this order: "no profiles public key",
// "bad profiles public key", "signature missing or malformed", "invalid signature".
Result<void> verify_signed_file(std::string_view key_hex, std::string_view context, std::string_view name,
                                std::string_view body, std::string_view signature_text);

// A profile list ("banks" or "printers", exactly) against the built-in key and the profiles
// context; any other kind fails with "unknown profile kind" first.
Result<void> verify_profiles(std::string_view kind, std::string_view body, std::string_view signature_text);

// The document address of a profile kind on the vendor's server; nothing for another kind.
std::optional<std::string> profile_url(std::string_view kind);

}  // namespace vesk
