#pragma once
// Record creation times as RFC 3339 text in local time.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// e.g. "2025-03-09T14:05:07+05:30": the fraction of a second only when it is not zero, with 3, 6
// or 9 digits (the fewest that are exact); a zero offset is "+00:00", never "Z".
std::string format_rfc3339(std::chrono::system_clock::time_point when);
std::string now_rfc3339();

// A stored creation time as an instant: RFC 3339 with its offset ("Z" or "z", or +hh:mm; "T",
// "t" or a blank between date and time; an optional fraction), else a local date-time without
// offset ("T" or a blank, optional fraction) that the local zone neither skips nor repeats.
// Nothing for any other text.
std::optional<std::chrono::system_clock::time_point> parse_creation_time(std::string_view text);

}  // namespace vesk
