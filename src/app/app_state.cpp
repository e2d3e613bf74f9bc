#include "app/app_state.h"

namespace vesk {

namespace {
std::unique_ptr<AppState> g_owned;
std::atomic<AppState*> g_state{nullptr};
std::mutex g_register_mutex;
}  // namespace

bool register_app_state(std::unique_ptr<AppState> state) {
  std::lock_guard guard(g_register_mutex);
  if (g_owned || !state) return false;
  g_owned = std::move(state);
  g_state.store(g_owned.get(), std::memory_order_release);
  return true;
}

AppState* registered_app_state() { return g_state.load(std::memory_order_acquire); }

Result<AppState*> require_app_state() {
  if (AppState* state = registered_app_state()) return state;
  return make_error(kAppStateMissing);
}

void clear_app_state() {
  std::lock_guard guard(g_register_mutex);
  g_state.store(nullptr, std::memory_order_release);
  g_owned.reset();
}

}  // namespace vesk
