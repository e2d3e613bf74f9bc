/*
 * Reads the master-PIN failure count and lock-out time from settings into a PinState.
 * load_pin_state fetches each value as text, and one strict template parser turns it into a number
 * of the type asked for; a text that does not parse gives no value, which becomes 0.
 */
#include "app/startup_pin_state.h"

#include <charconv>
#include <type_traits>

#include "db/settings_store.h"

namespace vesk {

namespace {

template <class Int>
std::optional<Int> parse_decimal(std::string_view text) {
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  // from_chars takes '-' itself for signed types; the digits must start right after the one sign.
  std::string_view digits = text;
  // Only a '-' is looked past here, since from_chars must still see it in text; "+-5" fails
  // because no second sign may follow the plus.
  if (!plus && std::is_signed_v<Int> && digits.starts_with('-')) digits.remove_prefix(1);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint32_t> parse_u32_decimal(std::string_view text) { return parse_decimal<std::uint32_t>(text); }

std::optional<std::int64_t> parse_i64_decimal(std::string_view text) { return parse_decimal<std::int64_t>(text); }

}  // namespace vesk

namespace vesk {

PinState load_pin_state(Db& db) {
  PinState state;
  if (auto text = read_setting(db, "master_pin_fail_count")) state.fail_count = parse_u32_decimal(*text).value_or(0);
  if (auto text = read_setting(db, "master_pin_locked_until")) {
    state.locked_until = parse_i64_decimal(*text).value_or(0);
  }
  return state;
}

}  // namespace vesk
