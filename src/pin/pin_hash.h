#pragma once
// Master-PIN hashing (Argon2id, PHC text) and the PIN format rule.
#include <string>
#include <string_view>

#include "common/result.h"

namespace vesk {

// Argon2id v19, m=19456 KiB, t=2, p=1, a fresh 16-byte salt, 32-byte hash; the 97-character PHC text.
// Hashes the bytes exactly as given: callers trim first where they need to.
Result<std::string> hash_pin(std::string_view pin);

// 6 to 8 ASCII digits, nothing trimmed.
bool is_valid_pin_format(std::string_view pin);

}  // namespace vesk
