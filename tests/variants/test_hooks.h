#pragma once
// The test hooks of the program's test variants. Nothing here is linked into build/vesk.
//
// With VESK_AUTOMATION=1 (as tests/e2e/harness.mjs starts them):
// - WebKitWebDriver may control the main view, and the page's console goes to standard output;
// - the instance socket takes {"kind":"tray-menu","id":...} (a tray item),
//   {"kind":"dialog-answer","path":"/abs/file"|null} (the next open, save, message or print
//   dialog answers that without showing; a printer name prints there) and
//   {"kind":"stall-probe","action":"start"|"stop"} (the main loop's longest stall, handed to the
//   page as the event "stall-probe");
// - VESK_REGISTRY_FILE names a registry stand-in (support/registry_file.h) and
//   VESK_UNINSTALLER_DIR the folder of a stand-in uninstaller.
// Without it the variants run as the program does.
#include <memory>

namespace vesk {
class DesktopHooks;
}

namespace vesk::test {

std::shared_ptr<DesktopHooks> test_hooks_from_environment();

}  // namespace vesk::test
