// Command bodies: payees, vouchers, bank rename on request. Not built yet: each answers that it is not available.
#include "commands/bodies.h"
#include "commands/command_support.h"

namespace vesk::bodies {

CommandResult migrate_bank_names_cmd(const CommandArgs& args) { return not_available(args); }
CommandResult get_deleted_payees(const CommandArgs& args) { return not_available(args); }
CommandResult get_vouchers(const CommandArgs& args) { return not_available(args); }
CommandResult save_payment_voucher(const CommandArgs& args) { return not_available(args); }

}  // namespace vesk::bodies
