/*
 * Finds the shell's main window, reveals it for the tray and for a second start, and turns a close
 * request into hiding.
 */
#include "app/window_events.h"

namespace vesk {

ShellWindow* main_window(ShellApp& app) {
  for (ShellWindow* w : app.windows())
    if (w && w->label() == "main") return w;
  return nullptr;
}

ShellWindow* reveal_main_window(ShellApp& app) {
  ShellWindow* w = main_window(app);
  if (!w) {
    // Without a window labelled "main" the first open one serves; an empty list or a null first
    // entry gives null.
    auto all = app.windows();
    if (all.empty() || !all.front()) return nullptr;
    w = all.front();
  }
  // Each request is independent: a failure does not stop the next one.
  (void)w->unminimize();
  (void)w->show();
  (void)w->set_focus();
  return w;
}

void hide_on_close(ShellWindow& window, WindowEvent& event) {
  if (event.kind != WindowEventKind::CloseRequested) return;
  event.prevent_close = true;
  (void)window.hide();
}

void on_second_instance(ShellApp& app, const std::vector<std::string>&, const std::string&) { reveal_main_window(app); }

}  // namespace vesk
