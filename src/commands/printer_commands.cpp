// Command bodies: printers and silent printing.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "platform/printers.h"
#include "printing/silent_print.h"

namespace vesk::bodies {

CommandResult list_printers(const CommandArgs&) {
  auto printers = list_windows_printers();
  if (!printers) return make_error(printers.error());
  return Json::parse(serialize_printer_infos(printers.value()));
}

CommandResult open_printer_preferences(const CommandArgs& args) { return not_available(args); }

CommandResult print_silent(const CommandArgs& args) {
  SilentPrintRequest request{args.text("printerName"), args.number("pageWidthMm"), args.number("pageHeightMm"),
                             args.boolean("landscape")};
  auto printed = vesk::print_silent(request, post_to_main_thread);
  if (!printed) return make_error(printed.error());
  return Json(printed.value());
}

}  // namespace vesk::bodies
