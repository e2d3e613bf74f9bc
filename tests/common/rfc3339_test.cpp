#include "common/rfc3339.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/local_time.h"

namespace vesk {
namespace {

// Sets a POSIX TZ rule for the test and restores the previous one after.
class LocalZone {
 public:
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~LocalZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

using Clock = std::chrono::system_clock;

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

}  // namespace
}  // namespace vesk
