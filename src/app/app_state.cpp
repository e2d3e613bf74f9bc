#include "app/app_state.h"

namespace vesk {

namespace {
std::mutex g_state_mutex;
std::shared_ptr<AppState> g_state;
}  // namespace

void register_app_state(std::shared_ptr<AppState> state) {
  std::lock_guard<std::mutex> g(g_state_mutex);
  g_state = std::move(state);
}

std::shared_ptr<AppState> find_app_state() {
  std::lock_guard<std::mutex> g(g_state_mutex);
  return g_state;
}

}  // namespace vesk
