#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vesk::test {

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

}  // namespace vesk::test
