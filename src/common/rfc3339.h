#pragma once
// Record creation times as RFC 3339 text in local time.
#include <chrono>
#include <string>

namespace vesk {

// e.g. "2025-03-09T14:05:07+05:30": the fraction of a second only when it is not zero, with 3, 6
// or 9 digits (the fewest that are exact); a zero offset is "+00:00", never "Z".
std::string format_rfc3339(std::chrono::system_clock::time_point when);
std::string now_rfc3339();

}  // namespace vesk
