#pragma once
// Master-PIN hashing (Argon2id, PHC text) and the PIN format rule.
#include <string>
#include <string_view>

#include "common/result.h"

namespace vesk {

// Argon2id v19, m=19456 KiB, t=2, p=1, a fresh 16-byte salt, 32-byte hash; the 97-character PHC text.
// Hashes the bytes exactly as given: callers trim first where they need to.
Result<std::string> hash_pin(std::string_view pin);

// True when `pin` matches the PHC text; every parameter (argon2d, argon2i or argon2id, version,
// memory, passes, lanes, salt, length) comes from the text. A text that does not parse is no match.
bool verify_pin_hash(std::string_view phc, std::string_view pin);

// 6 to 8 ASCII digits, nothing trimmed.
bool is_valid_pin_format(std::string_view pin);

}  // namespace vesk
