#include "common/rfc3339.h"

#include <cstdio>
#include <ctime>

namespace vesk {

namespace {

using Clock = std::chrono::system_clock;

std::tm local_tm(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Splits a time point into whole seconds (floored) and the nanoseconds past them.
void split(Clock::time_point when, std::time_t& secs, long& nanos) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  long long s = ns / 1000000000LL;
  long long r = ns % 1000000000LL;
  if (r < 0) {
    r += 1000000000LL;
    s -= 1;
  }
  secs = static_cast<std::time_t>(s);
  nanos = static_cast<long>(r);
}

}  // namespace

std::string format_rfc3339(Clock::time_point when) {
  std::time_t secs;
  long nanos;
  split(when, secs, nanos);
  const std::tm tm = local_tm(secs);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                        tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out(buf, static_cast<size_t>(n));
  if (nanos != 0) {
    if (nanos % 1000000 == 0) {
      n = std::snprintf(buf, sizeof buf, ".%03ld", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      n = std::snprintf(buf, sizeof buf, ".%06ld", nanos / 1000);
    } else {
      n = std::snprintf(buf, sizeof buf, ".%09ld", nanos);
    }
    out.append(buf, static_cast<size_t>(n));
  }
  const long offset = tm.tm_gmtoff;
  const long abs_min = (offset < 0 ? -offset : offset) / 60;
  n = std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", offset < 0 ? '-' : '+', abs_min / 60, abs_min % 60);
  out.append(buf, static_cast<size_t>(n));
  return out;
}

std::string now_rfc3339() { return format_rfc3339(Clock::now()); }

}  // namespace vesk
