#pragma once
// Reading the master-PIN lock-out state stored in settings at start.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/app_state.h"

namespace vesk {

// Decimal numbers as stored: no blanks, an optional leading '+' ('-' too for the signed form),
// nothing when the text is not a whole number in range.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text);
std::optional<std::int64_t> parse_i64_decimal(std::string_view text);

// master_pin_fail_count and master_pin_locked_until; absent or unreadable values count as 0.
PinState load_pin_state(Db& db);

}  // namespace vesk
