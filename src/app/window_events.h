#pragma once
// What the tray and window handlers need of the shell's windows, and the handlers themselves.
// All of it runs on the main thread; nothing here touches the database or AppState.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vesk {

// One web-view window of the shell. Each request is best effort: false means it failed.
class ShellWindow {
 public:
  virtual ~ShellWindow() = default;
  virtual std::string label() const = 0;
  virtual bool unminimize() = 0;
  virtual bool show() = 0;
  virtual bool set_focus() = 0;
  virtual bool hide() = 0;
  // Hands `payload` to every listener of `event` in the window's page.
  virtual bool emit(const std::string& event, const nlohmann::json& payload) = 0;
};

// The running application as the handlers see it.
class ShellApp {
 public:
  virtual ~ShellApp() = default;
  // Open windows in the shell's own order.
  virtual std::vector<ShellWindow*> windows() = 0;
  // Ends the event loop and the process with `code`; no window gets a close request.
  virtual void exit(int code) = 0;
};

// The window labelled "main", or nothing.
ShellWindow* main_window(ShellApp& app);

// Un-minimises, shows and focuses the main window (else the first window); returns the window
// it used, or nothing when there is none.
ShellWindow* reveal_main_window(ShellApp& app);

enum class WindowEventKind { CloseRequested, Other };

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Other;
  bool prevent_close = false;  // set by the handler to keep the window
};

// Closing only hides the window; it is never destroyed while the program runs.
void hide_on_close(ShellWindow& window, WindowEvent& event);

// The single-instance callback: a second start hands over its arguments and folder; both ignored.
void on_second_instance(ShellApp& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace vesk
