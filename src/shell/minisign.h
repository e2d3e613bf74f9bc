#pragma once
// Checks a minisign signature (Ed25519; the legacy "Ed" and the prehashed "ED" kinds, and the
// global signature over the trusted comment) against a public key file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/result.h"

namespace vesk {

inline constexpr const char* kSignatureFailed = "The signature verification failed";
inline constexpr const char* kSignatureOtherKey = "The signature was created with a different key than the one provided";

// `public_key_b64`: standard base64 of the two-line public key file.
// `signature`: the signature file's text, or the standard base64 of it.
Result<void> verify_minisign(std::span<const std::uint8_t> data, const std::string& signature,
                             const std::string& public_key_b64);

// Standard base64 (with padding); nothing when the text is not valid.
std::optional<std::string> decode_base64(const std::string& text);

}  // namespace vesk
