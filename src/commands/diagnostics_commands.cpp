// Command bodies: diagnostics_commands.cpp. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult diagnostics_report(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
