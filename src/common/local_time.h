#pragma once
// Local wall-clock time as text, for log timestamps and file-name stamps.
#include <chrono>
#include <string>

namespace vesk {

// Log timestamps and file-name stamps use these two formats.
inline constexpr const char* kLogTimeFormat = "%Y-%m-%d %H:%M:%S";
inline constexpr const char* kFileStampFormat = "%Y%m%d_%H%M%S";

// `when` in the local time zone, formatted with strftime's `format`.
std::string local_time_text(const char* format,
                            std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace vesk
