// Command bodies: backup and restore. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult restore_payees_vouchers(const CommandArgs& args) { return not_available(args); }
CommandResult ensure_backup_dir(const CommandArgs& args) { return not_available(args); }
CommandResult restore_cheques(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
