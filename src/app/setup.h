#pragma once
// The one-time start-up routine, run on the main thread after the window "main" exists.
#include <filesystem>
#include <functional>
#include <optional>

#include "common/result.h"
#include "config/app_config.h"
#include "platform/known_folders.h"

namespace vesk {

// What setup needs of the desktop; the shell implements it (a fake in tests).
class SetupHost {
 public:
  virtual ~SetupHost() = default;
  // Writes the start-at-logon entry; its outcome is ignored.
  virtual void enable_autostart() = 0;
  // The roaming application data folder (XDG data home); nothing when it cannot be resolved.
  virtual std::optional<std::filesystem::path> roaming_app_data_dir() = 0;
  // The user's Documents folder, which holds the backup folder.
  virtual std::optional<std::filesystem::path> documents_dir() { return document_dir(); }
  // Creates the tray icon with its menu; a failure ends start-up.
  virtual Result<void> build_tray(const AppContext& ctx) = 0;
  // Runs start-up work that need not hold up the window; the desktop gives it a thread of its own.
  virtual void run_in_background(std::function<void()> job) { job(); }
};

Result<void> setup(SetupHost& host, const AppContext& ctx);

}  // namespace vesk
