#include "app/tray.h"

namespace vesk {

std::string tray_tooltip(const std::string& product_name, const std::string& version) {
  return product_name + " V" + version;
}

void handle_tray_menu(ShellApp& app, const TrayMenuEvent& event) {
  if (event.id == "open") {
    reveal_main_window(app);
  } else if (event.id == "updates") {
    if (ShellWindow* w = reveal_main_window(app)) (void)w->emit(kTrayCheckUpdateEvent, "check");
  } else if (event.id == "exit") {
    app.exit(0);
  }
}

void handle_tray_icon(ShellApp& app, const TrayIconEvent& event) {
  // The menu opens on a right click (the shell's job); only a left button release reveals.
  if (event.kind == TrayIconEventKind::Click && event.button == MouseButton::Left &&
      event.state == MouseButtonState::Up)
    reveal_main_window(app);
}

}  // namespace vesk
