#pragma once
// The built-in commands' desktop side on GTK: window requests, file dialogs, opener,
// notifications, clipboard, restart. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "shell/builtins.h"

namespace vesk {

class DesktopServices : public BuiltinServices {
 public:
  // The command line to start again with on a restart.
  static void set_restart_arguments(std::vector<std::string> args);

  void window_minimize() override;
  void window_maximize() override;
  void window_unmaximize() override;
  void window_close() override;
  void window_start_dragging() override;
  bool window_is_maximized() override;
  bool window_is_minimized() override;
  bool window_is_visible() override;
  bool window_is_focused() override;
  std::string window_title() override;
  void message_dialog(const std::string& title, const std::string& message, MessageKind kind,
                      std::function<void()> done) override;
  void open_dialog(const FileDialogOptions& options, std::function<void(std::optional<std::string>)> done) override;
  void save_dialog(const FileDialogOptions& options, std::function<void(std::optional<std::string>)> done) override;
  Result<void> open_url(const std::string& url) override;
  Result<void> reveal_item(const std::filesystem::path& path) override;
  Result<void> notify(const std::string& title, const std::string& body) override;
  Result<void> clipboard_write(const std::string& text) override;
  Result<void> restart() override;
  void print_dialog(double width_mm, double height_mm, std::function<void(Result<void>)> done) override;
  void print_pdf(std::string pdf, std::function<void(Result<void>)> done) override;
  // The page on `printer` without the dialog; with no printer, the same as print_dialog.
  void print_page(double width_mm, double height_mm, const std::optional<std::string>& printer,
                  std::function<void(Result<void>)> done);
  std::optional<std::filesystem::path> document_dir() override;
  void emit(const std::string& event, const nlohmann::json& payload) override;
  void run_in_background(std::function<void()> work) override;
  void post_to_main(std::function<void()> fn) override;
};

}  // namespace vesk
