#pragma once
// Local-time formatting: RFC 3339 record times, log stamps and file-name stamps.
#include <chrono>
#include <string>

namespace vesk {

using Clock = std::chrono::system_clock;

// RFC 3339 in local time with its offset, e.g. "2025-03-09T14:05:07+05:30"; the fraction of a
// second only when it is not zero, with 3, 6 or 9 digits (the fewest that are exact). A zero
// offset is "+00:00", never "Z".
std::string format_rfc3339(Clock::time_point when);
std::string now_rfc3339();

// strftime-style formatting of the local time, e.g. "%Y-%m-%d %H:%M:%S".
std::string format_local_time(Clock::time_point when, const char* format);

// "%Y-%m-%d %H:%M:%S" now: the time stamp of error-log rows.
std::string log_timestamp_now();

}  // namespace vesk
