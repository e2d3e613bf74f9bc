#include "variants/test_hooks.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "app/tray.h"
#include "old_copy/old_copy.h"
#include "platform/registry.h"
#include "shell/gtk/desktop_hooks.h"
#include "shell/gtk/desktop_services.h"
#include "shell/gtk/main_view.h"
#include "shell/gtk/pdf_print.h"
#include "support/registry_file.h"

namespace vesk::test {

namespace {

// The longest time the main loop went without running a high-priority tick, from "start" to "stop".
class StallProbe {
 public:
  void start() {
    stop();
    longest_us_ = 0;
    ticks_ = 0;
    last_us_ = g_get_monotonic_time();
    source_ = g_timeout_add_full(G_PRIORITY_HIGH, kTickMs, &StallProbe::tick, this, nullptr);
  }
  // The figures since start, as the page's "stall-probe" event carries them.
  nlohmann::json stop() {
    if (source_) {
      tick(this);  // the gap up to now counts too
      g_source_remove(source_);
      source_ = 0;
    }
    return {{"longestMs", static_cast<double>(longest_us_) / 1000.0}, {"tickMs", kTickMs}, {"ticks", ticks_}};
  }

 private:
  static constexpr guint kTickMs = 2;
  static gboolean tick(gpointer self) {
    auto* p = static_cast<StallProbe*>(self);
    const gint64 now = g_get_monotonic_time();
    p->longest_us_ = std::max(p->longest_us_, now - p->last_us_);
    p->last_us_ = now;
    ++p->ticks_;
    return G_SOURCE_CONTINUE;
  }
  guint source_ = 0;
  gint64 last_us_ = 0;
  gint64 longest_us_ = 0;
  std::int64_t ticks_ = 0;
};

// The desktop's services with the dialogs answered from a queue the tests fill; an empty queue
// shows the real dialog.
class AnsweredDialogs : public BuiltinServices {
 public:
  explicit AnsweredDialogs(DesktopServices& desktop) : d_(desktop) {}

  void queue(std::optional<std::string> path) { answers_.push_back(std::move(path)); }

  void window_minimize() override { d_.window_minimize(); }
  void window_maximize() override { d_.window_maximize(); }
  void window_unmaximize() override { d_.window_unmaximize(); }
  void window_close() override { d_.window_close(); }
  void window_start_dragging() override { d_.window_start_dragging(); }
  bool window_is_maximized() override { return d_.window_is_maximized(); }
  bool window_is_minimized() override { return d_.window_is_minimized(); }
  bool window_is_visible() override { return d_.window_is_visible(); }
  bool window_is_focused() override { return d_.window_is_focused(); }
  std::string window_title() override { return d_.window_title(); }
  void message_dialog(const std::string& title, const std::string& message, MessageKind kind,
                      std::function<void()> done) override {
    if (take()) return done();
    d_.message_dialog(title, message, kind, std::move(done));
  }
  void open_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) override {
    if (auto answer = take()) return done(*answer);
    d_.open_dialog(o, std::move(done));
  }
  void save_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) override {
    if (auto answer = take()) return done(*answer);
    d_.save_dialog(o, std::move(done));
  }
  Result<void> open_url(const std::string& url) override { return d_.open_url(url); }
  Result<void> reveal_item(const std::filesystem::path& path) override { return d_.reveal_item(path); }
  Result<void> notify(const std::string& title, const std::string& body) override { return d_.notify(title, body); }
  Result<void> clipboard_write(const std::string& text) override { return d_.clipboard_write(text); }
  Result<void> restart() override { return d_.restart(); }
  // No printer cancels; a printer name prints there unseen.
  void print_dialog(double width_mm, double height_mm, std::function<void(Result<void>)> done) override {
    auto answer = take();
    if (!answer) return d_.print_dialog(width_mm, height_mm, std::move(done));
    if (!*answer) return done(make_error("ERR_PRINT_CANCELLED"));
    d_.print_page(width_mm, height_mm, *answer, std::move(done));
  }
  void print_pdf(std::string pdf, std::function<void(Result<void>)> done) override {
    auto answer = take();
    if (!answer) return d_.print_pdf(std::move(pdf), std::move(done));
    if (!*answer) return done({});
    print_pdf_document(pdf, main_gtk_window(), *answer, done);
  }
  std::optional<std::filesystem::path> document_dir() override { return d_.document_dir(); }
  void emit(const std::string& event, const nlohmann::json& payload) override { d_.emit(event, payload); }
  void run_in_background(std::function<void()> work) override { d_.run_in_background(std::move(work)); }
  void post_to_main(std::function<void()> fn) override { d_.post_to_main(std::move(fn)); }

 private:
  // The next queued answer (itself nothing for a cancel), or nothing when none is queued.
  std::optional<std::optional<std::string>> take() {
    if (answers_.empty()) return std::nullopt;
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  DesktopServices& d_;
  std::deque<std::optional<std::string>> answers_;
};

class TestHooks : public DesktopHooks {
 public:
  bool automation() override { return true; }

  void prepare(WebKitWebContext* context, const AppIdentity& identity, std::function<WebKitWebView*()> view) override {
    identity_ = identity;
    view_ = std::move(view);
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
  }

  void view_made(WebKitWebView* view, ShellApp& app) override {
    app_ = &app;
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view), TRUE);
    // Only the driver's session closes the view; the session is over, so is the program.
    g_signal_connect(view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                       static_cast<TestHooks*>(self)->app_->exit(0);
                     }),
                     this);
  }

  BuiltinServices& services(DesktopServices& desktop) override {
    dialogs_ = std::make_unique<AnsweredDialogs>(desktop);
    return *dialogs_;
  }

  void instance_message(const nlohmann::json& message, ShellApp& app, ShellWindow& main) override {
    const std::string kind = message.value("kind", std::string());
    if (kind == "tray-menu") {
      handle_tray_menu(app, TrayMenuEvent{message.value("id", std::string())});
    } else if (kind == "dialog-answer" && dialogs_) {
      // The file scope still checks what the page then does with the path.
      auto path = message.find("path");
      dialogs_->queue(path != message.end() && path->is_string() ? std::optional<std::string>(path->get<std::string>())
                                                                 : std::nullopt);
    } else if (kind == "stall-probe") {
      const std::string action = message.value("action", std::string());
      if (action == "start") stall_probe_.start();
      else if (action == "stop") main.emit("stall-probe", stall_probe_.stop());
    }
  }

 private:
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* hooks = static_cast<TestHooks*>(self);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "vesk");
    const SemVer& v = hooks->identity_.version;
    webkit_application_info_set_version(info, static_cast<guint64>(v.major), static_cast<guint64>(v.minor),
                                        static_cast<guint64>(v.patch));
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) {
                       return static_cast<TestHooks*>(self)->view_();
                     }),
                     hooks);
  }

  AppIdentity identity_;
  std::function<WebKitWebView*()> view_;
  ShellApp* app_ = nullptr;
  std::unique_ptr<AnsweredDialogs> dialogs_;
  StallProbe stall_probe_;
};

bool set(const char* name, const char* value = nullptr) {
  const char* v = std::getenv(name);
  return v && *v && (!value || std::strcmp(v, value) == 0);
}

}  // namespace

std::shared_ptr<DesktopHooks> test_hooks_from_environment() {
  if (!set("VESK_AUTOMATION", "1")) return nullptr;
  if (set("VESK_REGISTRY_FILE")) {
    auto registry = read_registry_file(std::getenv("VESK_REGISTRY_FILE"));
    if (registry) replace_system_registry(std::move(registry.value()));
    else std::fprintf(stderr, "VESK_REGISTRY_FILE: %s\n", registry.error().c_str());
  }
  if (set("VESK_UNINSTALLER_DIR")) replace_uninstaller_folder(std::getenv("VESK_UNINSTALLER_DIR"));
  return std::make_shared<TestHooks>();
}

}  // namespace vesk::test
