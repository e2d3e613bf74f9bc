// Command bodies: the older installed copy. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult find_old_msi_copy(const CommandArgs& args) { return not_available(args); }
CommandResult remove_old_msi_copy(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
