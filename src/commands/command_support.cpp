/*
 * Turns a missing AppState into an error text a command body can return.
 */
#include "commands/command_support.h"

namespace vesk {

Result<std::shared_ptr<AppState>> obtain_app_state() {
  auto state = find_app_state();
  if (!state) return make_error(kStateNotReady);
  return state;
}

}  // namespace vesk
