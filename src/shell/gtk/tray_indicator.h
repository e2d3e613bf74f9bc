#pragma once
// The tray icon on libayatana-appindicator; its menu items feed handle_tray_menu. Main thread.
#include <filesystem>
#include <memory>
#include <string>

#include "app/window_events.h"
#include "common/result.h"
#include "config/app_config.h"

namespace vesk {

class TrayIndicator {
 public:
  // `icon_dir` receives the icon as a PNG file, since the indicator takes icons by file.
  static Result<std::unique_ptr<TrayIndicator>> create(ShellApp& app, const WindowIcon& icon,
                                                       const std::filesystem::path& icon_dir,
                                                       const std::string& tooltip);
  ~TrayIndicator();

 private:
  TrayIndicator() = default;
  void* indicator_ = nullptr;
  void* menu_ = nullptr;
};

}  // namespace vesk
