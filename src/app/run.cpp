#include "app/run.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "app/setup.h"
#include "config/app_config.h"
#include "shell/bridge.h"
#include "shell/desktop.h"

namespace vesk {

int run(int argc, char** argv, std::shared_ptr<DesktopHooks> hooks) {
  // 1. The shell's builder: a fresh invoke key at every start.
  DesktopLaunch launch;
  try {
    launch.invoke_key = draw_invoke_key();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error while running Vesk: %s\n", e.what());
    return 1;
  }
  launch.argc = argc;
  launch.argv = argv;
  launch.hooks = std::move(hooks);
  // 3. The setup hook. Its one flag (always off here) makes start at logon switch on at every start.
  launch.setup = [](SetupHost& host, const AppContext& ctx) { return setup(host, ctx); };
  // 4. The configuration, built on its own thread.
  launch.ctx = build_app_context_on_thread(std::make_unique<EmbeddedAssetTable>(embedded_page_tables()));
  // 2, 5, 6: the plugins in their order (process, updater, single instance, file system, dialogs,
  // opener, notifications, start at logon), the window "main", setup and the event loop.
  return run_desktop(std::move(launch));
}

}  // namespace vesk
