#pragma once
// The tray icon's menu and click handlers. They take plain events, so they run without a tray host.
#include <string>

#include "app/window_events.h"

namespace vesk {

inline constexpr const char* kTrayId = "vesk-tray";
inline constexpr const char* kTrayCheckUpdateEvent = "tray-check-update";

struct TrayMenuItem {
  const char* id;
  const char* text;
};
// In menu order.
inline constexpr TrayMenuItem kTrayMenu[] = {{"open", "Open Vesk"}, {"updates", "Check for Updates"}, {"exit", "Exit"}};

struct TrayMenuEvent {
  std::string id;
};

enum class TrayIconEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class MouseButtonState { Down, Up };

struct TrayIconEvent {
  TrayIconEventKind kind = TrayIconEventKind::Click;
  MouseButton button = MouseButton::Left;
  MouseButtonState state = MouseButtonState::Up;
  std::string id;
};

// The tray tooltip: the product display name, a blank and "V" + version.
std::string tray_tooltip(const std::string& product_name, const std::string& version);

void handle_tray_menu(ShellApp& app, const TrayMenuEvent& event);
void handle_tray_icon(ShellApp& app, const TrayIconEvent& event);

}  // namespace vesk
