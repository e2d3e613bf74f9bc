// Command bodies: signed remote profiles. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult fetch_remote_profiles(const CommandArgs& args) { return not_available(args); }
CommandResult verify_remote_profiles(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
