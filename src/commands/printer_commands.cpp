// Command bodies: printers and silent printing. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult list_printers(const CommandArgs& args) { return not_available(args); }
CommandResult open_printer_preferences(const CommandArgs& args) { return not_available(args); }
CommandResult print_silent(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
