#pragma once
// Hex, base32 and base64 for keys, signatures, codes and hashes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

// Lower-case hex digits.
std::string hex_encode(std::span<const std::uint8_t> bytes);
std::string hex_encode(std::string_view bytes);
// Upper or lower case; nothing for an odd length or a character that is not a hex digit.
std::optional<std::string> hex_decode(std::string_view text);

enum class Base64Padding { With, Without };

// Standard alphabet (RFC 4648 section 4).
std::string base64_encode(std::string_view bytes, Base64Padding padding = Base64Padding::With);
// Standard alphabet; the padding must be as asked for; nothing when the text is not valid.
std::optional<std::string> base64_decode(std::string_view text, Base64Padding padding = Base64Padding::With);

// RFC 4648 section 6 alphabet (A-Z, 2-7), upper case, no "=" padding.
std::string base32_encode(std::span<const std::uint8_t> bytes);
// Upper case only, no padding. Nothing for a length unpadded base32 cannot have, a character
// outside the alphabet, or unused bits in the last character that are not zero.
std::optional<std::string> base32_decode(std::string_view text);

}  // namespace vesk
