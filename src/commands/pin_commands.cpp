// Command bodies: master PIN and the deletions it guards. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult delete_cheque_secure(const CommandArgs& args) { return not_available(args); }
CommandResult delete_cheques_by_range(const CommandArgs& args) { return not_available(args); }
CommandResult verify_master_pin(const CommandArgs& args) { return not_available(args); }
CommandResult master_pin_status(const CommandArgs& args) { return not_available(args); }
CommandResult set_master_pin(const CommandArgs& args) { return not_available(args); }
CommandResult pin_recovery_request_code(const CommandArgs& args) { return not_available(args); }
CommandResult pin_recovery_reset(const CommandArgs& args) { return not_available(args); }
CommandResult delete_saved_payee(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
