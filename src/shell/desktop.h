#pragma once
// The desktop shell's entry, as `run` sees it. Implemented in src/shell/gtk; nothing here
// includes a desktop header.
#include <functional>
#include <memory>
#include <string>

#include "app/setup.h"
#include "common/result.h"
#include "config/app_config.h"

namespace vesk {

// Only the test variants of the program have any (shell/gtk/desktop_hooks.h).
class DesktopHooks;

using SetupHook = std::function<Result<void>(SetupHost&, const AppContext&)>;

struct DesktopLaunch {
  int argc = 0;
  char** argv = nullptr;
  std::string invoke_key;
  AppContext ctx;
  SetupHook setup;
  std::shared_ptr<DesktopHooks> hooks;
};

// Plugins in the order the shell initialises them; a second instance ends at the single-instance
// step. Then the window "main", the page, the bridge, `setup`, and the event loop. Returns the
// exit code (0 from the tray's "Exit").
int run_desktop(DesktopLaunch launch);

}  // namespace vesk
