#pragma once
// What command bodies share: reaching AppState, the database lock, and the usual answers.
#include <functional>
#include <memory>
#include <utility>

#include "app/app_state.h"
#include "commands/command_args.h"

namespace vesk {

// The error text when a command runs before setup registered AppState.
inline constexpr const char* kStateNotReady = "The application state is not ready yet";

// AppState, or kStateNotReady.
Result<std::shared_ptr<AppState>> obtain_app_state();

// Hands `job` to the main thread through the shell's poster (set_main_poster); false when the
// shell has not set one. For task bodies that need the web view or another main-thread service.
bool post_to_main_thread(std::function<void()> job);

// null for success, else the error text.
inline CommandResult null_answer(const Result<void>& r) {
  if (!r) return make_error(r.error());
  return Json(nullptr);
}

// Obtains AppState and runs fn(AppState&) -> CommandResult, for bodies that take the locks themselves.
template <class Fn>
CommandResult with_state(Fn&& fn) {
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  return std::forward<Fn>(fn)(*state.value());
}

// Obtains AppState, takes the db lock ("Database unavailable") and runs fn(Db&) -> CommandResult
// with the lock held; it is released when fn returns.
template <class Fn>
CommandResult with_db(Fn&& fn) {
  auto state = obtain_app_state();
  if (!state) return make_error(state.error());
  auto db = state.value()->lock_db();
  if (!db) return make_error(db.error());
  return std::forward<Fn>(fn)(*db.value());
}

}  // namespace vesk
