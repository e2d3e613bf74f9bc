#pragma once
// Fakes of the shell's windows, services and network for tests without a display.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window_events.h"
#include "shell/builtins.h"
#include "shell/https_fetch.h"
#include "shell/updater.h"

namespace vesk::testing {

// Records every request; `fail` makes every request report failure.
class FakeWindow : public ShellWindow {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {}
  std::string label() const override { return label_; }
  bool unminimize() override { return record("unminimize"); }
  bool show() override { return record("show"); }
  bool set_focus() override { return record("set_focus"); }
  bool hide() override { return record("hide"); }
  bool emit(const std::string& event, const nlohmann::json& payload) override {
    events.emplace_back(event, payload);
    return record("emit");
  }
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, nlohmann::json>> events;
  bool fail = false;

 private:
  bool record(const char* what) {
    calls.push_back(what);
    return !fail;
  }
  std::string label_;
};

class FakeApp : public ShellApp {
 public:
  std::vector<ShellWindow*> windows() override { return open; }
  void exit(int code) override { exit_codes.push_back(code); }
  std::vector<ShellWindow*> open;
  std::vector<int> exit_codes;
};

// Answers each URL from a table; records the requests.
class FakeFetcher : public Fetcher {
 public:
  Result<std::vector<std::uint8_t>> get(const std::string& url, std::size_t limit,
                                        const FetchProgress* progress) override {
    requests.push_back(url);
    auto it = answers.find(url);
    if (it == answers.end()) return make_error("error sending request for url (" + url + ")");
    if (!it->second) return make_error(it->second.error());
    const auto& body = it->second.value();
    if (body.size() > limit) return make_error("too large");
    if (progress && progress->started) progress->started(body.size());
    if (progress && progress->chunk) progress->chunk(body.size());
    return body;
  }
  void answer(const std::string& url, const std::string& body) {
    answers.insert_or_assign(url, Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(body.begin(), body.end())));
  }
  std::map<std::string, Result<std::vector<std::uint8_t>>> answers;
  std::vector<std::string> requests;
};

class FakeInstaller : public PackageInstaller {
 public:
  Result<void> installable() const override { return {}; }
  Result<void> install(const std::vector<std::uint8_t>& package, const std::string& mode) override {
    installed.emplace_back(std::string(package.begin(), package.end()), mode);
    return {};
  }
  std::vector<std::pair<std::string, std::string>> installed;
};

// Desktop services that record what they were asked; dialogs answer from `next_choice`, and
// background work and posted jobs run at once, in order.
class FakeServices : public BuiltinServices {
 public:
  void window_minimize() override { calls.push_back("minimize"); }
  void window_maximize() override {
    calls.push_back("maximize");
    maximized = true;
  }
  void window_unmaximize() override {
    calls.push_back("unmaximize");
    maximized = false;
  }
  void window_close() override { calls.push_back("close"); }
  void window_start_dragging() override { calls.push_back("start_dragging"); }
  bool window_is_maximized() override { return maximized; }
  bool window_is_minimized() override { return false; }
  bool window_is_visible() override { return true; }
  bool window_is_focused() override { return true; }
  std::string window_title() override { return "title"; }
  void message_dialog(const std::string&, const std::string& message, MessageKind, std::function<void()> done) override {
    calls.push_back("message:" + message);
    done();
  }
  void open_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) override {
    last_dialog = o;
    calls.push_back("open_dialog");
    done(next_choice);
  }
  void save_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) override {
    last_dialog = o;
    calls.push_back("save_dialog");
    done(next_choice);
  }
  Result<void> open_url(const std::string& url) override {
    calls.push_back("open_url:" + url);
    return {};
  }
  Result<void> reveal_item(const std::filesystem::path& p) override {
    calls.push_back("reveal:" + p.string());
    return {};
  }
  Result<void> notify(const std::string& title, const std::string& body) override {
    calls.push_back("notify:" + title + "|" + body);
    return {};
  }
  Result<void> clipboard_write(const std::string& text) override {
    calls.push_back("clipboard:" + text);
    return {};
  }
  Result<void> restart() override {
    calls.push_back("restart");
    return {};
  }
  void print_dialog(double w, double h, std::function<void(Result<void>)> done) override {
    calls.push_back("print_dialog:" + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
    done({});
  }
  void print_pdf(std::string pdf, std::function<void(Result<void>)> done) override {
    calls.push_back("print_pdf:" + std::to_string(pdf.size()));
    done({});
  }
  std::optional<std::filesystem::path> document_dir() override { return std::filesystem::path("/home/clerk/Documents"); }
  void emit(const std::string& event, const nlohmann::json& payload) override { events.emplace_back(event, payload); }
  void run_in_background(std::function<void()> work) override { work(); }
  void post_to_main(std::function<void()> fn) override { fn(); }

  std::vector<std::string> calls;
  std::vector<std::pair<std::string, nlohmann::json>> events;
  std::optional<std::string> next_choice;
  std::optional<FileDialogOptions> last_dialog;
  bool maximized = true;
};

}  // namespace vesk::testing
