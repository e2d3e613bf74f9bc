#include <gtest/gtest.h>

#include "shell/page_recovery.h"

namespace vesk {
namespace {

TEST(PageCrashes, ReloadsUnlessTheProcessEndedJustBefore) {
  using namespace std::chrono;
  const PageCrashes::Clock::time_point t0{};
  struct Step {
    seconds at;
    PageRecovery expected;
  };
  const Step steps[] = {
      {seconds(100), PageRecovery::Reload},           // the first end
      {seconds(129), PageRecovery::ShowStoppedPage},  // again within 30 s
      {seconds(140), PageRecovery::ShowStoppedPage},  // the user loaded the page again, it ended again
      {seconds(171), PageRecovery::Reload},           // a while later: one more reload
  };
  PageCrashes crashes;
  for (const auto& step : steps) EXPECT_EQ(crashes.on_crash(t0 + step.at), step.expected) << step.at.count();
}

TEST(StoppedPage, PlainTextAndALinkBackToOurPage) {
  const std::string html = stopped_page_html("vesk://localhost/index.html");
  EXPECT_NE(html.find("<a href=\"vesk://localhost/index.html\">"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(page_crash_message("crashed", PageRecovery::Reload),
            "The page's process ended (crashed); the page was loaded again");
}

}  // namespace
}  // namespace vesk
