// Command bodies: the cheque register. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult get_cheques_range(const CommandArgs& args) { return not_available(args); }
CommandResult get_history_payees(const CommandArgs& args) { return not_available(args); }
CommandResult get_history_banks(const CommandArgs& args) { return not_available(args); }
CommandResult find_cheque_no(const CommandArgs& args) { return not_available(args); }
CommandResult get_due_cheques(const CommandArgs& args) { return not_available(args); }
CommandResult get_cheque_count(const CommandArgs& args) { return not_available(args); }
CommandResult get_payee_bank_stats(const CommandArgs& args) { return not_available(args); }
CommandResult get_saved_payees(const CommandArgs& args) { return not_available(args); }
CommandResult save_cheque(const CommandArgs& args) { return not_available(args); }
CommandResult get_cheques(const CommandArgs& args) { return not_available(args); }
CommandResult update_cheque_status(const CommandArgs& args) { return not_available(args); }
CommandResult add_saved_payee(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
