// Command bodies: the online user guide. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult refresh_remote_guide(const CommandArgs& args) { return not_available(args); }
CommandResult load_cached_guide(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
