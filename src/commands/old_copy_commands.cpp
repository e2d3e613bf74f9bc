// Command bodies: the older installed copy.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "old_copy/old_copy.h"

namespace vesk::bodies {

CommandResult find_old_msi_copy(const CommandArgs&) {
  auto copy = scan_old_msi_copy();
  // Finding no older copy is a successful null answer, not an error.
  if (!copy) return Json(nullptr);
  return old_msi_copy_json(*copy);
}

CommandResult remove_old_msi_copy(const CommandArgs& args) {
  // Scans again instead of relying on an earlier find_old_msi_copy call.
  auto exit_code = vesk::remove_old_msi_copy(scan_old_msi_copy(), args.text("productCode"), [](const std::string& code) {
    return uninstall_old_msi(code, [](const ProgramCommand& c) { return start_program(c, true); }, uninstaller_folder);
  });
  // Any exit code obtained, nonzero included, reaches the page as a success.
  if (!exit_code) return make_error(exit_code.error());
  return Json(exit_code.value());
}

}  // namespace vesk::bodies
