// The desktop shell on GTK 3 + WebKitGTK: the window "main", our page scheme, the bridge, the
// single-instance hand-over and the set-up host. Main thread.
#include "shell/desktop.h"

#include <gtk/gtk.h>
#include <malloc.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#include "app/tray.h"
#include "app/window_events.h"
#include "commands/invoke.h"
#include "platform/autostart.h"
#include "platform/known_folders.h"
#include "platform/linux/gio_proxy.h"
#include "platform/package_installer.h"
#include "platform/web_view_version.h"
#include "shell/bridge.h"
#include "shell/bridge_answers.h"
#include "shell/builtins.h"
#include "shell/gtk/desktop_hooks.h"
#include "shell/gtk/desktop_services.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/main_view.h"
#include "shell/gtk/silent_print.h"
#include "shell/gtk/tray_indicator.h"
#include "shell/page_recovery.h"
#include "shell/page_server.h"
#include "shell/single_instance.h"

namespace vesk {

namespace {

// Both are borrowed, not owned. They stay null until create_main_window has built the view and the
// window, so code that runs earlier through main_web_view() or main_gtk_window() must expect null.
WebKitWebView* g_main_view = nullptr;
GtkWindow* g_main_window = nullptr;

constexpr int kResizeBorder = 6;

// Written answers longer than this are fetched by the page (AnswerStore); shorter ones, and
// every other answer, travel in the reply itself.
constexpr std::size_t kFetchedAnswerBytes = 64 * 1024;

// One page call: answers exactly once, also when dropped unanswered.
class PendingReply {
 public:
  // Takes its own references to the reply and the context, because the answer may come long after
  // the signal handler that received them has returned. `answers` is borrowed and must outlive
  // this object; with null, long texts travel in the reply too.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, AnswerStore* answers)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))),
        answers_(answers) {}
  ~PendingReply() {
    // The pointers are copied out because `finish` may run after this object is gone. reply_ is
    // already null once answer() has run; then only the context is left to release.
    WebKitScriptMessageReply* reply = reply_;
    JSCContext* context = context_;
    auto finish = [reply, context] {
      if (reply) {
        webkit_script_message_reply_return_error_message(
            reply, reply_error_text("The command ended without an answer").c_str());
        webkit_script_message_reply_unref(reply);
      }
      g_object_unref(context);
    };
    // The last holder may be a worker thread; WebKit objects are touched on the main thread only.
    if (g_main_context_is_owner(g_main_context_default())) finish();
    else post_to_main(finish);
  }
  // Calls WebKit directly, so it belongs on the main thread. Clearing reply_ makes the first
  // answer count: a later one, such as the error sent by on_page_message when a command answers
  // and then throws, returns at the first line.
  void answer(CommandResult result) {
    if (!reply_) return;
    if (result.ok()) {
      GObjectPtr<JSCValue> v(reply_value(result.value()));
      webkit_script_message_reply_return_value(reply_, v.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_, reply_error_text(result.error()).c_str());
    }
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

 private:
  // Chooses how a successful answer travels. Ordinary JSON is written out here, a value that
  // already holds its written text goes as it is, and only written text above the limit is put in
  // the answer store. The limit is 65536 bytes: a text of exactly that size still goes in the
  // reply, one of 65537 is fetched. The caller owns the returned value.
  JSCValue* reply_value(Json& value) {
    const char* written = written_answer_text(value);
    if (!written) return jsc_value_new_string(context_, json_text(value).c_str());
    if (!answers_ || value.get_binary().size() <= kFetchedAnswerBytes)
      return jsc_value_new_string(context_, written);
    // A long list: the page fetches its text (see the bridge script); only its address goes here,
    // with its length where known, so that the page can show its first rows early.
    WrittenAnswer taken = take_written_answer(value);
    const std::size_t items = taken.items;
    const std::string path = answers_->put(std::move(taken.bytes));
    JSCValue* out = jsc_value_new_object(context_, nullptr, nullptr);
    // put() gives only a path, so the origin goes in front to make an address the page can fetch.
    // The request comes back through Desktop::serve, which hands the path to respond().
    GObjectPtr<JSCValue> at(jsc_value_new_string(context_, (std::string(kPageOrigin) + path).c_str()));
    jsc_value_object_set_property(out, "fetch", at.get());
    if (items != kUnknownItems) {
      GObjectPtr<JSCValue> n(jsc_value_new_number(context_, static_cast<double>(items)));
      jsc_value_object_set_property(out, "items", n.get());
    }
    return out;
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  AnswerStore* answers_;
};

class Desktop;

// A thin face over Desktop's window and view, with no state of its own. Its actions return false
// while the widget they check does not exist: emit() checks the view, the others the window, which
// is made after the view.
class MainWindow : public ShellWindow {
 public:
  explicit MainWindow(Desktop& d) : d_(d) {}
  std::string label() const override { return "main"; }
  bool unminimize() override;
  bool show() override;
  bool set_focus() override;
  bool hide() override;
  bool emit(const std::string& event, const nlohmann::json& payload) override;

 private:
  Desktop& d_;
};

// Ties the program's parts together and serves as the data pointer of the GTK and WebKit
// callbacks. Those callbacks and several members keep its address, so it must neither move nor die
// while the main loop runs; run_desktop holds it on the heap and ends the process without
// destroying it.
class Desktop : public ShellApp, public SetupHost {
 public:
  // Members are built in the order of their declaration, whatever the order of this list. launch_
  // must stay ahead of the members that read its configuration, and builtins_ must stay behind
  // files_, services_ and updater_, which it is given. With hooks, the built-in commands work on
  // the services that the hooks return.
  Desktop(DesktopLaunch launch, SingleInstance instance)
      : launch_(std::move(launch)),
        instance_(std::move(instance)),
        main_(*this),
        files_(launch_.ctx.access.global_scopes, local_app_data_dir().value_or("/nonexistent")),
        fetcher_(std::string(kProductWord) + "/" + launch_.ctx.config.version),
        updater_(launch_.ctx.config.plugins.value("updater", nlohmann::ordered_json::object()),
                 launch_.ctx.config.version, fetcher_, installer_),
        builtins_(launch_.ctx.access, files_, launch_.hooks ? launch_.hooks->services(services_) : services_, updater_,
                  launch_.ctx.config.product_name, launch_.ctx.config.version, launch_.ctx.config.identifier) {}

  int start();

  // ShellApp
  std::vector<ShellWindow*> windows() override {
    // main_ exists from the start, but it is listed only once there is a real window behind it.
    if (!window_) return {};
    return {&main_};
  }
  void exit(int code) override {
    // gtk_main_quit only asks the loop to stop. start() returns the code kept here when gtk_main
    // comes back, and run_desktop ends the process with it.
    exit_code_ = code;
    gtk_main_quit();
  }

  // SetupHost
  void enable_autostart() override {
    // Best effort: without a configuration folder or a program path nothing is written, and the
    // outcome of the writing is dropped, so set-up goes on in either case.
    auto cfg = config_dir();
    auto program = own_program_path();
    if (!cfg || !program) return;
    (void)enable_autostart_entry(*cfg, launch_.ctx.config.identifier, launch_.ctx.config.product_name,
                                 program.value());
  }
  std::optional<std::filesystem::path> roaming_app_data_dir() override { return vesk::roaming_app_data_dir(); }
  Result<void> build_tray(const AppContext& ctx) override {
    // tray_ is assigned only when every step has succeeded; a failure leaves it as it was and
    // returns the reason.
    if (!ctx.default_window_icon) return make_error("the default window icon is missing from the configuration");
    auto dir = instance_runtime_dir();
    if (!dir) return make_error(dir.error());
    auto tray = TrayIndicator::create(*this, *ctx.default_window_icon, dir.value(),
                                      tray_tooltip(ctx.config.product_name, ctx.config.version));
    if (!tray) return make_error(tray.error());
    tray_ = std::move(tray.value());
    return {};
  }
  // The process ends with _exit, so the thread needs no join.
  void run_in_background(std::function<void()> job) override { std::thread(std::move(job)).detach(); }

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WebKitWebView* view() const { return view_; }

 private:
  friend class MainWindow;

  Result<void> create_main_window();
  void on_page_message(JSCValue* value, WebKitScriptMessageReply* reply);
  void on_instance_message(const nlohmann::json& message);
  void serve(WebKitURISchemeRequest* request);
  void load_entry_page();
  void on_web_process_ended(WebKitWebProcessTerminationReason reason);

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    // The handler's verdict becomes GTK's return value. TRUE stops GTK from destroying the window,
    // so the plain pointers window_ and view_ stay valid while it is hidden.
    WindowEvent ev{WindowEventKind::CloseRequested};
    hide_on_close(static_cast<Desktop*>(self)->main_, ev);
    return ev.prevent_close;
  }
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer self) {
    // Kept for on_button_press, which needs the state at the moment of a press. FALSE lets the
    // event go on to GTK's own handling.
    static_cast<Desktop*>(self)->window_state_ = e->new_window_state;
    return FALSE;
  }
  static gboolean on_button_press(GtkWidget* widget, GdkEventButton* e, gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;  // no browser context menu in the program
  }
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer);
  // Null tells WebKit that no view is provided for a page that asks to open a window.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    static_cast<Desktop*>(self)->on_web_process_ended(reason);
  }
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // A new page never reads what the old one was sent.
    if (event == WEBKIT_LOAD_STARTED) static_cast<Desktop*>(self)->answers_.clear();
  }
  static gboolean on_message_cb(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                gpointer self) {
    // TRUE claims the message even when the answer comes later: the reference taken by
    // PendingReply keeps the reply usable after this handler returns.
    static_cast<Desktop*>(self)->on_page_message(value, reply);
    return TRUE;
  }

  DesktopLaunch launch_;
  SingleInstance instance_;
  MainWindow main_;
  FileScope files_;
  DesktopServices services_;
  CurlFetcher fetcher_;
  UnavailablePackageInstaller installer_;
  Updater updater_;
  Builtins builtins_;
  std::unique_ptr<TrayIndicator> tray_;
  std::unique_ptr<InstanceServer> instance_server_;
  PageCrashes page_crashes_;
  AnswerStore answers_;
  // Set once by create_main_window and used again after a crash, to reload the page or to build
  // the stopped page.
  std::string entry_uri_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
  GdkWindowState window_state_ = GdkWindowState(0);
  int exit_code_ = 0;
};

bool MainWindow::unminimize() {
  if (!d_.window_) return false;
  gtk_window_deiconify(d_.window());
  return true;
}
bool MainWindow::show() {
  if (!d_.window_) return false;
  gtk_widget_show(d_.window_);
  return true;
}
bool MainWindow::set_focus() {
  if (!d_.window_) return false;
  gtk_window_present(d_.window());
  gtk_widget_grab_focus(GTK_WIDGET(d_.view_));
  return true;
}
bool MainWindow::hide() {
  if (!d_.window_) return false;
  gtk_widget_hide(d_.window_);
  return true;
}
bool MainWindow::emit(const std::string& event, const nlohmann::json& payload) {
  if (!d_.view_) return false;
  // Hands the script to WebKit without waiting for it. True therefore means that the event was
  // sent, not that the page had a listener for it.
  webkit_web_view_evaluate_javascript(d_.view_, event_script(event, payload).c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
  return true;
}

gboolean Desktop::on_button_press(GtkWidget* widget, GdkEventButton* e, gpointer self) {
  auto* d = static_cast<Desktop*>(self);
  // Double and triple clicks arrive as event types of their own and are left to the page, like
  // presses of other buttons. The next check leaves out maximized and fullscreen windows, which
  // are not resized by their edges.
  if (e->type != GDK_BUTTON_PRESS || e->button != 1) return FALSE;
  if (d->window_state_ & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) return FALSE;
  // The window has no frame: a press on its outermost pixels resizes it.
  const int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
  // In a view 800 wide and 600 high, left means x below 6, right x from 794, top y below 6 and
  // bottom y from 594. A press at (797, 2) is right and top, so the north-east corner is dragged;
  // one at (300, 598) is bottom alone, so the south edge is.
  const bool left = e->x < kResizeBorder, right = e->x >= w - kResizeBorder;
  const bool top = e->y < kResizeBorder, bottom = e->y >= h - kResizeBorder;
  if (!(left || right || top || bottom)) return FALSE;
  GdkWindowEdge edge = top ? (left ? GDK_WINDOW_EDGE_NORTH_WEST : right ? GDK_WINDOW_EDGE_NORTH_EAST : GDK_WINDOW_EDGE_NORTH)
                     : bottom ? (left ? GDK_WINDOW_EDGE_SOUTH_WEST : right ? GDK_WINDOW_EDGE_SOUTH_EAST : GDK_WINDOW_EDGE_SOUTH)
                              : (left ? GDK_WINDOW_EDGE_WEST : GDK_WINDOW_EDGE_EAST);
  // The drag needs root coordinates, because the window itself moves or grows under the pointer.
  // Returning TRUE afterwards keeps the press from reaching the page.
  gtk_window_begin_resize_drag(d->window(), edge, static_cast<gint>(e->button), static_cast<gint>(e->x_root),
                               static_cast<gint>(e->y_root), e->time);
  return TRUE;
}

gboolean Desktop::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
  // Must come before the cast below: a response decision is a different type and has no navigation
  // action. FALSE leaves it to WebKit's default.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* nav = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(nav));
  // The window shows our own pages and nothing else (about:blank neither: it would leave the
  // window empty until a restart); links leave through the opener.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || !uri || !is_own_page_uri(uri)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

namespace {

void finish_with(WebKitURISchemeRequest* request, PageResponse r) {
  // The stream reads the body where it lies; the bytes own it until WebKit is done with it.
  auto* body = new std::vector<std::uint8_t>(std::move(r.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference, so the body lives on after this. The vector is deleted
  // when the last reference to the bytes goes.
  g_bytes_unref(bytes);
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(r.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), r.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [k, v] : r.headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void Desktop::serve(WebKitURISchemeRequest* request) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // Each path through this method finishes the request exactly once: with an error for a foreign
  // address, with a stored answer, or with what serve_page finds.
  if (!uri || !is_own_page_uri(uri)) {
    GErrorPtr err(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found"));
    webkit_uri_scheme_request_finish_error(request, err.get());
    return;
  }
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  const std::string_view path = raw_path ? raw_path : "/";
  if (path.starts_with(kAnswerPathPrefix)) {
    // Only our main view's page was sent the address; once read, it is gone.
    finish_with(request, webkit_uri_scheme_request_get_web_view(request) == view_ ? answers_.respond(path)
                                                                                 : not_found_response());
    return;
  }
  finish_with(request, serve_page(launch_.ctx, path));
}

void Desktop::on_page_message(JSCValue* value, WebKitScriptMessageReply* reply) {
  // Made before any check, so that each early return below still leaves the page with an answer.
  // If a command drops its callback without calling it, the destructor answers instead.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), &answers_);
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !is_own_page_uri(uri)) {
    pending->answer(make_error("Calls are accepted only from the program's own pages"));
    return;
  }
  // Large arguments come as one JSON text (see the bridge script): taken out as it is, read
  // later (on a worker for task commands), never turned into JSON again here.
  std::optional<std::string> args_text;
  if (jsc_value_is_object(value) && jsc_value_object_has_property(value, "argsText")) {
    GObjectPtr<JSCValue> given(jsc_value_object_get_property(value, "argsText"));
    if (!jsc_value_is_string(given.get())) {
      pending->answer(make_error("Invalid message to the program: the arguments are not a text"));
      return;
    }
    GCharPtr chars(jsc_value_to_string(given.get()));
    args_text.emplace(chars ? chars.get() : "");
    // Removed before the message is turned into JSON. Left in, the large text would be escaped and
    // copied once more, which sending it as text is meant to avoid.
    jsc_value_object_delete_property(value, "argsText");
  }
  GCharPtr text(jsc_value_to_json(value, 0));
  // A message that gives no text becomes JSON null and is left for read_bridge_message to judge,
  // together with the invoke key.
  auto parsed = text ? parse_page_json(text.get()) : nlohmann::json();
  auto message = read_bridge_message(parsed, launch_.invoke_key);
  if (!message) {
    pending->answer(make_error(message.error()));
    return;
  }
  // Taken: the page stops its clock for this call, the answer follows exactly once.
  if (message.value().id)
    webkit_web_view_evaluate_javascript(view_, receipt_script(*message.value().id).c_str(), -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  // A command may keep copies of this callback for as long as it works. All of them share one
  // PendingReply, which goes away with the last copy.
  Reply answer = [pending](CommandResult result) { pending->answer(std::move(result)); };
  const std::string& name = message.value().command;
  try {
    // There are three routes. An ordinary command with its arguments as text goes to
    // invoke_handler_text together with the parser, so the reading can wait. A plugin command
    // needs parsed arguments, so its text is read here and must give an object. The rest goes to
    // invoke_handler. Both invoke functions return false when they did not take the command, and
    // the page is then told that it was not found.
    if (args_text && name.rfind(kPluginPrefix, 0) != 0) {
      if (!invoke_handler_text(name, std::move(*args_text), parse_page_json_ordered, answer))
        answer(make_error(command_not_found(name)));
    } else if (name.rfind(kPluginPrefix, 0) == 0) {
      if (args_text) {
        auto args = parse_page_json(*args_text);
        if (!args.is_object()) {
          answer(make_error("Invalid message to the program: the arguments are not an object"));
          return;
        }
        message.value().args = std::move(args);
      }
      builtins_.call(name, message.value().args, CallOrigin{"main", true}, answer);
    } else if (!invoke_handler(name, message.value().args, answer)) {
      answer(make_error(command_not_found(name)));
    }
  } catch (const std::exception& e) {
    answer(make_error(e.what()));
  } catch (...) {
    answer(make_error("The command failed"));
  }
}

void Desktop::load_entry_page() { webkit_web_view_load_uri(view_, entry_uri_.c_str()); }

void Desktop::on_web_process_ended(WebKitWebProcessTerminationReason reason) {
  // The page that was to fetch these answers is gone, and the next one does not know their
  // addresses.
  answers_.clear();
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                    : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory"
                                                                         : "ended by the program";
  // Each end of the web process is counted here, whatever its reason. The result decides between
  // loading the entry page again and showing a standing page that does not load the program.
  const PageRecovery recovery = page_crashes_.on_crash(PageCrashes::Clock::now());
  const std::string text = page_crash_message(why, recovery);
  std::fprintf(stderr, "%s\n", text.c_str());
  // Into the error log through the command that the page itself uses.
  (void)invoke_handler("log_system_error", Json{{"message", text}}, [](CommandResult) {});
  if (recovery == PageRecovery::Reload) {
    load_entry_page();
  } else {
    webkit_web_view_load_alternate_html(view_, stopped_page_html(entry_uri_).c_str(), kStoppedPageUri, nullptr);
  }
}

void Desktop::on_instance_message(const nlohmann::json& message) {
  const std::string kind = message.value("kind", std::string());
  // A message without a kind is not a second start: it goes to the hooks, or is dropped when there
  // are none. Entries of `args` that are not strings are skipped, so ["a", 5, "b"] gives "a" and
  // "b".
  if (kind == "second-start") {
    std::vector<std::string> args;
    if (auto a = message.find("args"); a != message.end() && a->is_array())
      for (const auto& x : *a)
        if (x.is_string()) args.push_back(x.get<std::string>());
    on_second_instance(*this, args, message.value("cwd", std::string()));
  } else if (launch_.hooks) {
    launch_.hooks->instance_message(message, *this, main_);
  }
}

Result<void> Desktop::create_main_window() {
  const MainWindowSettings* settings = nullptr;
  // The loop does not stop at a match, so the last entry labelled "main" counts. `settings` points
  // into launch_ and stays valid as long as that list is not changed.
  for (const auto& w : launch_.ctx.config.windows)
    if (w.label == "main") settings = &w;
  if (!settings) return make_error("the configuration has no window \"main\"");

  auto profile = web_view_profile_dir(launch_.ctx.config.identifier);
  if (!profile) return make_error("the web view's data folder is unknown (no HOME or XDG_DATA_HOME)");
  const std::string data_dir = (*profile / "data").string(), cache_dir = (*profile / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> manager(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(), "base-cache-directory",
                   cache_dir.c_str(), nullptr)));
  web_context_ = webkit_web_context_new_with_website_data_manager(manager.get());
  // The scheme has to be registered before the entry page is loaded, since that page and its
  // resources come through serve().
  webkit_web_context_register_uri_scheme(
      web_context_, kPageScheme, [](WebKitURISchemeRequest* r, gpointer self) { static_cast<Desktop*>(self)->serve(r); },
      this, nullptr);
  const bool automated = launch_.hooks && launch_.hooks->automation();
  // The callback reads view_ when it is called, not now, so it gives null until the view has been
  // made further down.
  if (launch_.hooks) launch_.hooks->prepare(web_context_, launch_.ctx.identity, [this] { return view_; });

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Connected before the handler is registered, so that no message can arrive without a listener.
  // The part after "::" selects the handler and must be the same name that is registered next.
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kBridgeHandlerName).c_str(),
                   G_CALLBACK(on_message_cb), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeHandlerName, nullptr);
  const std::string own_pages = std::string(kPageOrigin) + "/*";
  // The null entry ends the list. The script goes only into the top frame of our own pages, and at
  // document start, so the bridge is in place before the page's scripts call it. It is built with
  // the same invoke key that on_page_message passes to read_bridge_message.
  const char* allow[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(injected_script(launch_.invoke_key).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  // These three properties can be set only while the view is being constructed, so the context,
  // the content manager and the automation choice must all be ready by now.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                       content, "is-controlled-by-automation", automated ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  WebKitSettings* ws = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(ws, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(ws, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(ws, FALSE);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
  if (launch_.hooks) launch_.hooks->view_made(view_, *this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(window(), settings->title.c_str());
  gtk_window_set_decorated(window(), settings->decorations ? TRUE : FALSE);
  gtk_window_set_default_size(window(), static_cast<gint>(settings->width), static_cast<gint>(settings->height));
  // The pixels must fill the picture exactly: a 32 by 32 icon needs 4096 bytes, in rows of 128. An
  // icon of another size is left out. The pixbuf reads the pixels where they lie without copying
  // them, so launch_ must keep them unchanged for as long as the icon is in use.
  if (const auto& icon = launch_.ctx.default_window_icon; icon && icon->rgba.size() == 4u * icon->width_px * icon->height_px) {
    GObjectPtr<GdkPixbuf> pix(gdk_pixbuf_new_from_data(icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                       static_cast<int>(icon->width_px), static_cast<int>(icon->height_px),
                                                       static_cast<int>(icon->width_px * 4), nullptr, nullptr));
    gtk_window_set_icon(window(), pix.get());
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  // Asked for before the window is shown, so that it appears maximized at once. The default size
  // above is what it returns to when unmaximized.
  if (settings->maximized) gtk_window_maximize(window());
  g_main_window = window();
  g_main_view = view_;
  install_silent_printing(view_);
  // These functions report the library loaded at run time, which need not be the one whose headers
  // were compiled in.
  set_web_view_version("WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
                       std::to_string(webkit_get_minor_version()) + "." + std::to_string(webkit_get_micro_version()));

  // Must be set before load_entry_page, which reads it.
  entry_uri_ = std::string(kPageOrigin) + "/" + settings->url;
  load_entry_page();
  // Shown at every start, "--minimized" included.
  gtk_widget_show_all(window_);
  gtk_window_present(window());
  return {};
}

int Desktop::start() {
  // Set before the instance server and the set-up routine start, so that work finished on other
  // threads has a way back to the main thread.
  set_main_poster([](std::function<void()> fn) { post_to_main(std::move(fn)); });
  set_proxy_resolver(make_gio_proxy_resolver());
  // Peers are read on the server's own thread; only their finished messages reach the main loop.
  instance_server_ = std::make_unique<InstanceServer>(instance_.listen_fd(), [this](nlohmann::json message) {
    // A std::function may be copied along the way, so the message is shared instead of copied with
    // it. It waits in the main loop's queue, which lets a second start that comes in early be
    // handled after the window exists.
    auto shared = std::make_shared<nlohmann::json>(std::move(message));
    post_to_main([this, shared] { on_instance_message(*shared); });
  });

  if (auto created = create_main_window(); !created) {
    std::fprintf(stderr, "error while setting up the application: %s\n", created.error().c_str());
    return 1;
  }
  // setup runs once, after the window exists and before any other event is handled.
  Result<void> done = make_error("the start-up routine is missing");
  // `done` starts as an error, so a launch without a set-up routine ends with code 1 just as one
  // whose routine fails or throws.
  try {
    if (launch_.setup) done = launch_.setup(*this, launch_.ctx);
  } catch (const std::exception& e) {
    done = make_error(e.what());
  }
  if (!done) {
    std::fprintf(stderr, "error while setting up the application: %s\n", done.error().c_str());
    return 1;
  }
  // Blocks until exit() stops the loop; the code given there is the one returned.
  gtk_main();
  return exit_code_;
}

}  // namespace

// May be called from any thread. The function is only queued, never run inside this call, even
// when the caller is on the main thread. Default priority puts it ahead of GTK's redrawing, and
// functions of equal priority run in the order they were posted. GLib calls the last lambda when
// the source goes away, which frees the function after its single run.
void post_to_main(std::function<void()> fn) {
  auto* job = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

WebKitWebView* main_web_view() { return g_main_view; }
GtkWindow* main_gtk_window() { return g_main_window; }

// The order here matters: the instance check comes first, so a second start ends without opening
// the display, then the arguments are saved, GTK starts, and Desktop takes over the launch data
// and the instance. The threshold set first is 1 MiB.
int run_desktop(DesktopLaunch launch) {
  // Long answers are tens of megabytes: from mappings of their own, their memory goes back to the
  // system when freed instead of staying in a worker's heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Single instance, before anything touches the display or the database.
  auto dir = instance_runtime_dir();
  if (!dir) {
    std::fprintf(stderr, "error while running Vesk: %s\n", dir.error().c_str());
    return 1;
  }
  auto instance = SingleInstance::acquire(dir.value(), launch.ctx.config.identifier,
                                          second_start_message(launch.argc, launch.argv));
  if (!instance) {
    std::fprintf(stderr, "error while running Vesk: %s\n", instance.error().c_str());
    return 1;
  }
  // The running instance has taken our arguments, so this process has done its work and reports
  // success.
  if (instance.value().handed_over()) return 0;

  // Copied before gtk_init_check, which removes the options it knows from argv. A restart must
  // pass them all again.
  std::vector<std::string> original_args(launch.argv, launch.argv + launch.argc);
  if (!gtk_init_check(&launch.argc, &launch.argv)) {
    std::fprintf(stderr, "error while running Vesk: cannot open the display\n");
    return 1;
  }
  DesktopServices::set_restart_arguments(std::move(original_args));
  auto desktop = std::make_unique<Desktop>(std::move(launch), std::move(instance.value()));
  int code = desktop->start();
  // _exit does not flush the C streams, so messages still in their buffers would be lost without
  // these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  // No clean-up of our own: worker threads may still hold state, so the process just ends.
  _exit(code);
}

}  // namespace vesk
