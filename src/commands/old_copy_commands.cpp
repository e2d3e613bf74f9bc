// Command bodies: the older installed copy.
#include <cstdlib>
#include <cstring>

#include "commands/bodies.h"
#include "commands/command_support.h"
#include "old_copy/old_copy.h"

namespace vesk::bodies {

namespace {

// Under automation the tests put a stand-in uninstaller in a folder of their own, as they feed
// the registry from a file; a normal run always uses the system program folder.
std::optional<std::string> uninstaller_dir() {
  const char* automation = std::getenv("VESK_AUTOMATION");
  const char* dir = std::getenv("VESK_UNINSTALLER_DIR");
  if (automation && std::strcmp(automation, "1") == 0 && dir && *dir) return std::string(dir);
  return configured_system_program_dir();
}

}  // namespace

CommandResult find_old_msi_copy(const CommandArgs&) {
  auto copy = scan_old_msi_copy();
  if (!copy) return Json(nullptr);
  return old_msi_copy_json(*copy);
}

CommandResult remove_old_msi_copy(const CommandArgs& args) {
  auto exit_code = vesk::remove_old_msi_copy(scan_old_msi_copy(), args.text("productCode"), [](const std::string& code) {
    return uninstall_old_msi(code, [](const ProgramCommand& c) { return start_program(c, true); }, uninstaller_dir);
  });
  if (!exit_code) return make_error(exit_code.error());
  return Json(exit_code.value());
}

}  // namespace vesk::bodies
