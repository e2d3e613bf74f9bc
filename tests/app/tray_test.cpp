/*
 * Drives the tray and window handlers with fakes that record each request, then checks which
 * requests come out and in what order. Menu choices, icon clicks and a second start share one
 * reveal sequence, while a close request becomes a hide. The fixture lists another window ahead of
 * the main one, which shows whether the main window was looked up or merely taken first. The
 * expected lists are exact, so an extra or reordered request fails.
 */
#include <gtest/gtest.h>

#include "app/tray.h"
#include "support/shell_fakes.h"

namespace vesk {
namespace {

using testing::FakeApp;
using testing::FakeWindow;
using Calls = std::vector<std::string>;
// The requests of one reveal, in order: a minimized window is restored before it is shown and
// focused.
const Calls kRevealed{"unminimize", "show", "set_focus"};

class TrayTest : public ::testing::Test {
 protected:
  FakeWindow other{"other"};
  FakeWindow main{"main"};
  FakeApp app;
  // The app refers to the windows by address; they are declared before it and so outlive it.
  void SetUp() override { app.open = {&other, &main}; }
};

TEST_F(TrayTest, MenuItemsAndTooltip) {
  // Stops the test on a wrong size, before the fixed indexes below are used.
  ASSERT_EQ(std::size(kTrayMenu), 3u);
  EXPECT_STREQ(kTrayMenu[0].id, "open");
  EXPECT_STREQ(kTrayMenu[0].text, "Open Vesk");
  EXPECT_STREQ(kTrayMenu[1].id, "updates");
  EXPECT_STREQ(kTrayMenu[1].text, "Check for Updates");
  EXPECT_STREQ(kTrayMenu[2].id, "exit");
  EXPECT_STREQ(kTrayMenu[2].text, "Exit");
  EXPECT_EQ(tray_tooltip("Vesk Cheque Writing and Printing", "2.1.0"), "Vesk Cheque Writing and Printing V2.1.0");
}

TEST_F(TrayTest, OpenRevealsTheMainWindowNotTheFirst) {
  handle_tray_menu(app, {"open"});
  EXPECT_EQ(main.calls, kRevealed);
  EXPECT_TRUE(other.calls.empty());
  EXPECT_TRUE(main.events.empty());
  EXPECT_TRUE(app.exit_codes.empty());
}

TEST_F(TrayTest, UpdatesRevealsThenSendsTheEvent) {
  handle_tray_menu(app, {"updates"});
  // The event goes out last, after the window has been revealed.
  EXPECT_EQ(main.calls, (Calls{"unminimize", "show", "set_focus", "emit"}));
  ASSERT_EQ(main.events.size(), 1u);
  EXPECT_EQ(main.events[0].first, "tray-check-update");
  EXPECT_EQ(main.events[0].second, nlohmann::json("check"));
}

TEST_F(TrayTest, ExitEndsWithZeroAndTouchesNoWindow) {
  handle_tray_menu(app, {"exit"});
  EXPECT_EQ(app.exit_codes, std::vector<int>{0});
  EXPECT_TRUE(main.calls.empty());
}

// Ids are compared exactly: a capital letter or a trailing space is enough to make one unknown.
TEST_F(TrayTest, UnknownIdsDoNothing) {
  for (const char* id : {"", "Open", "exit ", "quit"}) handle_tray_menu(app, {id});
  EXPECT_TRUE(main.calls.empty());
  EXPECT_TRUE(other.calls.empty());
  EXPECT_TRUE(app.exit_codes.empty());
}

TEST_F(TrayTest, FallsBackToTheFirstWindowThenToNothing) {
  // Without a main window, the first open one takes both the reveal and the event.
  app.open = {&other};
  handle_tray_menu(app, {"updates"});
  EXPECT_EQ(other.calls, (Calls{"unminimize", "show", "set_focus", "emit"}));

  app.open = {};
  EXPECT_EQ(reveal_main_window(app), nullptr);
  handle_tray_menu(app, {"updates"});  // no window: nothing to emit through, and no crash
  handle_tray_icon(app, {TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Up, kTrayId});
}

// Each request is made whatever became of the one before, so a window that cannot be restored
// still gets the event.
TEST_F(TrayTest, FailedRequestsDoNotStopTheNextOnes) {
  main.fail = true;
  handle_tray_menu(app, {"updates"});
  EXPECT_EQ(main.calls, (Calls{"unminimize", "show", "set_focus", "emit"}));
}

// Each row that must not reveal differs from the first in just one field, so the handler has to
// check kind, button and state; dropping one check fails a row.
TEST_F(TrayTest, OnlyALeftButtonReleaseReveals) {
  struct Row {
    TrayIconEvent event;
    bool reveals;
  };
  const Row rows[] = {
      {{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Up, kTrayId}, true},
      {{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Down, kTrayId}, false},
      {{TrayIconEventKind::Click, MouseButton::Right, MouseButtonState::Up, kTrayId}, false},
      {{TrayIconEventKind::Click, MouseButton::Middle, MouseButtonState::Up, kTrayId}, false},
      {{TrayIconEventKind::DoubleClick, MouseButton::Left, MouseButtonState::Up, kTrayId}, false},
      {{TrayIconEventKind::Enter, MouseButton::Left, MouseButtonState::Up, kTrayId}, false},
      {{TrayIconEventKind::Move, MouseButton::Left, MouseButtonState::Up, kTrayId}, false},
      {{TrayIconEventKind::Leave, MouseButton::Left, MouseButtonState::Up, kTrayId}, false},
  };
  for (const auto& row : rows) {
    // The fake adds to its list, so it is emptied before each row.
    main.calls.clear();
    handle_tray_icon(app, row.event);
    EXPECT_EQ(main.calls, row.reveals ? kRevealed : Calls{}) << static_cast<int>(row.event.kind) << "/"
                                                              << static_cast<int>(row.event.button);
  }
}

// Of the five events only the two releases reveal, three requests each, which makes six. The
// double click adds none, as it would otherwise be a third reveal.
TEST_F(TrayTest, ADoubleClickRevealsThroughItsButtonReleases) {
  const TrayIconEvent up{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Up, kTrayId};
  const TrayIconEvent down{TrayIconEventKind::Click, MouseButton::Left, MouseButtonState::Down, kTrayId};
  for (const auto& e : {down, up, down, up, TrayIconEvent{TrayIconEventKind::DoubleClick}}) handle_tray_icon(app, e);
  EXPECT_EQ(main.calls, (Calls{"unminimize", "show", "set_focus", "unminimize", "show", "set_focus"}));
}

TEST_F(TrayTest, CloseRequestsHideAndOtherEventsPass) {
  WindowEvent close{WindowEventKind::CloseRequested};
  hide_on_close(main, close);
  // The handler sets this flag on the event, so the window is kept and only hidden.
  EXPECT_TRUE(close.prevent_close);
  EXPECT_EQ(main.calls, Calls{"hide"});

  main.calls.clear();
  main.fail = true;  // a failed hide still keeps the window
  WindowEvent again{WindowEventKind::CloseRequested};
  hide_on_close(main, again);
  EXPECT_TRUE(again.prevent_close);

  main.calls.clear();
  WindowEvent other_event{WindowEventKind::Other};
  hide_on_close(main, other_event);
  EXPECT_FALSE(other_event.prevent_close);
  EXPECT_TRUE(main.calls.empty());
}

TEST_F(TrayTest, ASecondStartRevealsWhateverItsArguments) {
  // Even --minimized does not keep the running window hidden.
  on_second_instance(app, {"/usr/bin/vesk", "--minimized"}, "/tmp");
  EXPECT_EQ(main.calls, kRevealed);
}

}  // namespace
}  // namespace vesk
