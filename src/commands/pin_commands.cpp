// Command bodies: master PIN and the deletions it guards. The PIN texts are passed on as they
// came; the back end keeps only their hashes.
#include <chrono>

#include "commands/bodies.h"
#include "commands/command_support.h"
#include "pin/guarded_deletions.h"
#include "pin/master_pin.h"

namespace vesk::bodies {

// Success is null, not true, and a failure arrives as an error text, so the page must not test the
// answer for truth. Like the other bodies here it uses with_state, which takes no database lock;
// the called function receives the whole AppState.
CommandResult verify_master_pin(const CommandArgs& args) {
  return with_state([&](AppState& s) { return null_answer(vesk::verify_master_pin(s, args.text("pin"), live_pin_env())); });
}

CommandResult master_pin_status(const CommandArgs&) {
  return with_state([](AppState& s) -> CommandResult {
    auto status = vesk::master_pin_status(s, live_pin_env());
    if (!status) return make_error(status.error());
    // Starts as null and becomes an object on the first assignment; members then keep the order in
    // which they are assigned.
    Json j;
    j["isSet"] = status.value().is_set;
    j["needsUpgrade"] = status.value().needs_upgrade;
    j["signedRecoveryAvailable"] = status.value().signed_recovery_available;
    j["lockedSeconds"] = status.value().locked_seconds;
    return j;
  });
}

CommandResult set_master_pin(const CommandArgs& args) {
  return with_state([&](AppState& s) {
    // An oldPin that was null or missing arrives as an empty optional, which stays distinct from
    // an empty string.
    return null_answer(vesk::set_master_pin(s, args.text("newPin"), args.opt_text("oldPin"), live_pin_env()));
  });
}

CommandResult pin_recovery_request_code(const CommandArgs&) {
  return with_state([](AppState& s) -> CommandResult {
    auto code = vesk::pin_recovery_request_code(s, live_pin_env());
    if (!code) return make_error(code.error());
    // The code is the whole answer, not a member of an object.
    return Json(code.value());
  });
}

CommandResult pin_recovery_reset(const CommandArgs& args) {
  return with_state([&](AppState& s) {
    // responseCode and newPin are both texts, so swapping them would still compile; keep the order
    // the called function expects.
    return null_answer(vesk::pin_recovery_reset(s, args.text("responseCode"), args.text("newPin"), live_pin_env()));
  });
}

CommandResult delete_cheque_secure(const CommandArgs& args) {
  return with_state([&](AppState& s) {
    return null_answer(
        vesk::delete_cheque_secure(s, args.integer("id"), args.text("pin"), std::chrono::system_clock::now()));
  });
}

// Unlike the two single deletions, which answer null, this one passes the function's own result
// value back to the page.
CommandResult delete_cheques_by_range(const CommandArgs& args) {
  return with_state([&](AppState& s) -> CommandResult {
    auto n = vesk::delete_cheques_by_range(s, args.text("fromDate"), args.text("toDate"), args.text("pin"),
                                           std::chrono::system_clock::now());
    if (!n) return make_error(n.error());
    return Json(n.value());
  });
}

// The payee is identified by its name, not by an id, and the text is passed on exactly as the page
// sent it.
CommandResult delete_saved_payee(const CommandArgs& args) {
  return with_state([&](AppState& s) {
    return null_answer(
        vesk::delete_saved_payee(s, args.text("name"), args.text("pin"), std::chrono::system_clock::now()));
  });
}

}  // namespace vesk::bodies
