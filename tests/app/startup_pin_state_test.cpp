/*
 * Pins down which texts the two lock-out parsers accept: the whole text must be one decimal
 * number, and anything else gives nullopt, not a partial value.
 */
#include "app/startup_pin_state.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Any minus is refused, even in "-0", while one plus and leading zeros pass. 4294967296 must not
// wrap round to 0.
TEST(LockOutParsing, FailCountIsAStrictUnsigned32) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  } cases[] = {
      {"3", 3u},
      {"+3", 3u},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"abc", std::nullopt},
      {"-5", std::nullopt},
      {"-0", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"++3", std::nullopt},
      {"+-3", std::nullopt},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"007", 7u},
      {"3.0", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_u32_decimal(c.text), c.value) << "'" << c.text << "'";
}

// A minus is allowed here. INT64_MIN has no positive counterpart, so reading the digits first and
// negating afterwards would overflow.
TEST(LockOutParsing, LockedUntilIsASigned64) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"-5", -5},
      {"+1766140000", 1766140000},
      {"1766140000", 1766140000},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {" 5", std::nullopt},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_i64_decimal(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace vesk
