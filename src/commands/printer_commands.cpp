// Command bodies: printers and silent printing.
#include "commands/bodies.h"
#include "commands/command_support.h"
#include "platform/printers.h"
#include "platform/program_starter.h"
#include "printing/printer_preferences.h"
#include "printing/silent_print.h"

namespace vesk::bodies {

namespace {

// The preferences window is a program of its own: started, never waited for.
Result<void> start_system_program(const std::string& program, const std::vector<std::string>& args) {
  // The command is built from the program name first and its arguments are set afterwards,
  // replacing any it already held.
  ProgramCommand command = system_program_command(program);
  command.args = args;
  // Success means only that the program was started. remove_old_msi_copy passes true at this place
  // because it needs the exit code.
  auto started = start_program(command, false);
  if (!started) return make_error(started.error());
  return {};
}

}  // namespace

CommandResult list_printers(const CommandArgs&) {
  auto printers = list_windows_printers();
  if (!printers) return make_error(printers.error());
  // The list goes through text and back: parsing into the ordered Json keeps the members as the
  // serializer wrote them. A parse failure would throw, and run_command turns that into the
  // command's error text.
  return Json::parse(serialize_printer_infos(printers.value()));
}

CommandResult open_printer_preferences(const CommandArgs& args) {
  // The starter is passed in as a function, so the called code decides on the program and its
  // arguments while starting it stays here.
  auto opened = vesk::open_printer_preferences(args.text("printerName"), start_system_program);
  if (!opened) return make_error(opened.error());
  return Json(nullptr);
}

CommandResult print_silent(const CommandArgs& args) {
  // The fields are filled by position. Width and height are both double, so swapping them would
  // compile without complaint.
  SilentPrintRequest request{args.text("printerName"), args.number("pageWidthMm"), args.number("pageHeightMm"),
                             args.boolean("landscape")};
  // This body runs on a worker, so work that needs the main thread has to go through the poster
  // handed in here. The poster returns false when the shell has not set one.
  auto printed = vesk::print_silent(request, post_to_main_thread);
  if (!printed) return make_error(printed.error());
  return Json(printed.value());
}

}  // namespace vesk::bodies
