/*
 * Decides whether to reload after a page process ends, and builds the log line and the fallback
 * page for that decision. PageCrashes remembers only the time of the latest end; the two text
 * functions keep no state.
 */
#include "shell/page_recovery.h"

namespace vesk {

// The time is stored even when the answer is ShowStoppedPage, so each gap counts from the previous
// end. Ends at 0, 20 and 45 seconds give Reload, ShowStoppedPage, ShowStoppedPage; a gap of
// exactly 30 seconds reloads.
PageRecovery PageCrashes::on_crash(Clock::time_point now) {
  const bool repeated = last_ && now - *last_ < kRepeatedPageCrash;
  last_ = now;
  return repeated ? PageRecovery::ShowStoppedPage : PageRecovery::Reload;
}

std::string page_crash_message(std::string_view reason, PageRecovery recovery) {
  std::string text = "The page's process ended (" + std::string(reason) + "); ";
  text += recovery == PageRecovery::Reload
              ? "the page was loaded again"
              : "it ended twice within " + std::to_string(kRepeatedPageCrash.count()) +
                    " seconds, so the page was not loaded again";
  return text;
}

std::string stopped_page_html(std::string_view entry_uri) {
  // The address is ours and fixed; nothing from outside goes into this page.
  return R"HTML(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Vesk</title>
<style>body{font-family:sans-serif;margin:4em auto;max-width:36em;line-height:1.5;color:#222}</style>
</head><body>
<h1>The page stopped working</h1>
<p>The window's page ended twice within a short time, so Vesk did not load it again.
The register and the settings are safe: everything saved before stays saved.</p>
<p><a href=")HTML" + std::string(entry_uri) +
         R"HTML(">Load the page again</a>, or choose Exit from the tray icon's menu and start Vesk again.</p>
</body></html>
)HTML";
}

}  // namespace vesk
