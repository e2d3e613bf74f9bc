/*
 * Turns a time point into local text through strftime; a result longer than 63 bytes comes back as
 * an empty string.
 */
#include "common/local_time.h"

#include <ctime>

namespace vesk {

std::string local_time_text(const char* format, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
  return std::string(buf, n);
}

}  // namespace vesk
