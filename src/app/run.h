#pragma once
#include <memory>

namespace vesk {
class DesktopHooks;
// Assembles the application and runs its event loop; returns the exit code. Only the test
// variants pass hooks.
int run(int argc, char** argv, std::shared_ptr<DesktopHooks> hooks = nullptr);
}  // namespace vesk
