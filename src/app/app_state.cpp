/*
 * Puts the shared back-end state into one file-local slot and hands it out from there.
 */
#include "app/app_state.h"

#include "common/shared_slot.h"

namespace vesk {

namespace {
SharedSlot<AppState> g_state;
}  // namespace

void register_app_state(std::shared_ptr<AppState> state) {
  g_state.set(std::move(state));
}

std::shared_ptr<AppState> find_app_state() {
  return g_state.get();
}

}  // namespace vesk
