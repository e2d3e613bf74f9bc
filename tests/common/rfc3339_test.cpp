/*
 * Checks how instants are written as RFC 3339 text and how creation times are read back. Both
 * directions depend on the process's local zone, so each test holds a LocalZone with a POSIX zone
 * string while it runs. Expected instants are built from Unix seconds by at(), which keeps them
 * independent of the code under test.
 */
#include "common/rfc3339.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/local_time.h"
#include "support/local_zone.h"

namespace vesk {
namespace {

using test::LocalZone;

using Clock = std::chrono::system_clock;

// The cast goes to the clock's own tick, so the one-nanosecond cases below need a system_clock
// that counts nanoseconds.
Clock::time_point at(long long unix_seconds, long long nanos) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(unix_seconds) +
                                                                       std::chrono::nanoseconds(nanos)));
}

TEST(FormatRfc3339, FractionOnlyWhenNotZeroWithFewestExactDigits) {
  LocalZone zone("UTC0");
  const long long t = 1741529107;  // 2025-03-09 14:05:07 UTC
  struct Case {
    long long nanos;
    const char* text;
  };
  // The fraction grows in groups of three digits: 500000000 ns needs three, 1500000 ns needs six
  // and 1 ns needs all nine.
  const Case cases[] = {
      {0, "2025-03-09T14:05:07+00:00"},
      {500000000, "2025-03-09T14:05:07.500+00:00"},
      {1500000, "2025-03-09T14:05:07.001500+00:00"},
      {120000, "2025-03-09T14:05:07.000120+00:00"},
      {1, "2025-03-09T14:05:07.000000001+00:00"},
      {999999999, "2025-03-09T14:05:07.999999999+00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_rfc3339(at(t, c.nanos)), c.text) << c.nanos;
}

TEST(FormatRfc3339, WritesTheLocalOffset) {
  const long long t = 1741529107;
  {
    // POSIX zone strings count hours west of Greenwich as positive, so "IST-5:30" means +05:30 and
    // "EST5" means -05:00.
    LocalZone zone("IST-5:30");
    EXPECT_EQ(format_rfc3339(at(t, 0)), "2025-03-09T19:35:07+05:30");
  }
  {
    LocalZone zone("EST5");
    EXPECT_EQ(format_rfc3339(at(t, 0)), "2025-03-09T09:05:07-05:00");
  }
  {
    LocalZone zone("NPT-5:45");  // crosses midnight into the next day
    EXPECT_EQ(format_rfc3339(at(1741547000, 0)), "2025-03-10T00:48:20+05:45");
  }
}

TEST(FormatRfc3339, AgreesWithTheLogStampOnTheLocalTime) {
  LocalZone zone("IST-5:30");
  const auto when = at(1741529107, 250000000);
  EXPECT_EQ(local_time_text(kLogTimeFormat, when), "2025-03-09 19:35:07");
  EXPECT_EQ(format_rfc3339(when).substr(0, 19), "2025-03-09T19:35:07");
}

TEST(ParseCreationTime, ReadsOffsetsAndLocalTimes) {
  LocalZone zone("IST-5:30");
  const long long t = 1741529107;  // 2025-03-09 14:05:07 UTC
  struct Case {
    const char* text;
    std::optional<Clock::time_point> instant;
  };
  // Digits past the ninth are cut off, not rounded, as .1234567891 shows. The day is checked
  // against the year, so 29 February passes for 2024 and fails for 2025.
  const Case cases[] = {
      {"2025-03-09T14:05:07Z", at(t, 0)},
      {"2025-03-09t14:05:07z", at(t, 0)},
      {"2025-03-09 19:35:07+05:30", at(t, 0)},
      {"2025-03-09T09:05:07.25-05:00", at(t, 250000000)},
      {"2025-03-09T14:05:07.1234567891Z", at(t, 123456789)},
      {"2025-03-09T19:35:07", at(t, 0)},  // no offset: local time
      {"2025-03-09 19:35:07.5", at(t, 500000000)},
      {"1969-12-31T23:59:59Z", at(-1, 0)},
      {"2024-02-29T00:00:00Z", at(1709164800, 0)},
      {"2025-02-29T00:00:00Z", std::nullopt},
      {"2025-03-09t19:35:07", std::nullopt},  // lower-case t only with an offset
      {"2025-03-09T19:35", std::nullopt},
      {"2025-03-09T19:35:07.", std::nullopt},
      {"2025-03-09T24:00:00Z", std::nullopt},
      {"2025-03-09T14:05:07+0530", std::nullopt},
      {"2025-3-9 19:35:07", std::nullopt},
      {"2025-03-09", std::nullopt},
      {"2025-03-09T14:05:07Z ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_creation_time(c.text), c.instant) << c.text;
}

TEST(ParseCreationTime, ALocalTimeTheZoneSkipsOrRepeatsIsNoMatch) {
  // Clocks jump from 02:00 to 03:00 on the last Sunday of March and fall back from 03:00 to 02:00
  // on the last Sunday of October.
  LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(parse_creation_time("2024-03-31 02:30:00"), std::nullopt) << "skipped when the clocks go forward";
  EXPECT_EQ(parse_creation_time("2024-10-27 02:30:00"), std::nullopt) << "repeated when they go back";
  EXPECT_EQ(parse_creation_time("2024-03-31 03:30:00"), at(1711848600, 0));  // 01:30 UTC, summer time
  EXPECT_EQ(parse_creation_time("2024-10-27 03:30:00"), at(1729996200, 0));
  // An explicit offset settles which of the two 02:30 instants is meant, here 01:30 UTC.
  EXPECT_EQ(parse_creation_time("2024-10-27T02:30:00+01:00"), at(1729992600, 0));
}

}  // namespace
}  // namespace vesk
