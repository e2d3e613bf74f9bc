#pragma once
// What the shell does when the page's web process ends: it reloads our page, unless the process
// ended once already a short while before; then a plain page says so instead of a reload loop.
// No web-view API here.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

enum class PageRecovery { Reload, ShowStoppedPage };

// A second end of the page's process within this time stops the reloading.
inline constexpr std::chrono::seconds kRepeatedPageCrash{30};

// Where the stopped page is shown from: one of our own addresses, so the window may hold it.
inline constexpr const char* kStoppedPageUri = "vesk://localhost/page-stopped";

class PageCrashes {
 public:
  using Clock = std::chrono::steady_clock;
  PageRecovery on_crash(Clock::time_point now);

 private:
  std::optional<Clock::time_point> last_;
};

// The line for the error log and the standard error stream.
std::string page_crash_message(std::string_view reason, PageRecovery recovery);

// A page with no script: what happened, that the register is safe, and a link back to `entry_uri`.
std::string stopped_page_html(std::string_view entry_uri);

}  // namespace vesk
