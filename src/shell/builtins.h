#pragma once
// The shell's built-in commands ("plugin:<set>|<command>"): each call is checked against the
// grants and scopes, its arguments are read, and the work goes to BuiltinServices (the desktop
// layer; a fake in tests). Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/invoke.h"
#include "config/access_control.h"
#include "shell/access.h"
#include "shell/updater.h"

namespace vesk {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct FileDialogOptions {
  std::string title;
  std::string default_path;  // a folder, a file name, or a folder and file name
  std::vector<DialogFilter> filters;
};

enum class MessageKind { Info, Warning, Error };

class BuiltinServices {
 public:
  virtual ~BuiltinServices() = default;
  // Window "main".
  virtual void window_minimize() = 0;
  virtual void window_maximize() = 0;
  virtual void window_unmaximize() = 0;
  virtual void window_close() = 0;  // a close request: the window-event handler hides it
  virtual void window_start_dragging() = 0;
  virtual bool window_is_maximized() = 0;
  virtual bool window_is_minimized() = 0;
  virtual bool window_is_visible() = 0;
  virtual bool window_is_focused() = 0;
  virtual std::string window_title() = 0;
  // Dialogs: `done` gets the chosen path, or nothing when cancelled.
  virtual void message_dialog(const std::string& title, const std::string& message, MessageKind kind,
                              std::function<void()> done) = 0;
  virtual void open_dialog(const FileDialogOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
  virtual void save_dialog(const FileDialogOptions& options, std::function<void(std::optional<std::string>)> done) = 0;
  // Opener, notifications, clipboard, process.
  virtual Result<void> open_url(const std::string& url) = 0;
  virtual Result<void> reveal_item(const std::filesystem::path& path) = 0;
  virtual Result<void> notify(const std::string& title, const std::string& body) = 0;
  virtual Result<void> clipboard_write(const std::string& text) = 0;
  virtual Result<void> restart() = 0;
  // The system print dialog for the page on paper of `width_mm` x `height_mm`, portrait;
  // `done` gets the outcome once the dialog is answered.
  virtual void print_dialog(double width_mm, double height_mm, std::function<void(Result<void>)> done) = 0;
  // The system print dialog for a PDF document (its pages at their own sizes); `done` gets the
  // outcome once the job is handed to the printer or the dialog is cancelled.
  virtual void print_pdf(std::string pdf, std::function<void(Result<void>)> done) = 0;
  virtual std::optional<std::filesystem::path> document_dir() = 0;
  // An event to the page's listeners.
  virtual void emit(const std::string& event, const nlohmann::json& payload) = 0;
  // Runs `work` on a worker thread; `work` posts its results back through post_to_main.
  virtual void run_in_background(std::function<void()> work) = 0;
  virtual void post_to_main(std::function<void()> fn) = 0;
};

// The folder that holds `path`; "x/" names x, so its folder is x's folder, never x itself.
std::filesystem::path containing_folder(const std::filesystem::path& path);

struct CallOrigin {
  std::string window;  // label of the calling window
  bool own_page = false;
};

inline constexpr const char* kPluginPrefix = "plugin:";
inline constexpr const char* kUpdaterProgressEvent = "updater://progress";

class Builtins {
 public:
  Builtins(const AccessControlTables& tables, FileScope& files, BuiltinServices& services, Updater& updater,
           std::string app_name, std::string app_version, std::string identifier);

  // `name` is the full "plugin:<set>|<command>". Answers through `reply` exactly once.
  void call(const std::string& name, const Json& args, const CallOrigin& origin, Reply reply);

 private:
  void run(const std::string& set, const std::string& command, const Json& args, Reply reply);
  void file_command(const std::string& command, const Json& args, Reply reply);
  void updater_command(const std::string& command, Reply reply);

  const AccessControlTables& tables_;
  FileScope& files_;
  BuiltinServices& services_;
  Updater& updater_;
  std::string name_, version_, identifier_;
};

}  // namespace vesk
