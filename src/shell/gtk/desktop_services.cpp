/*
 * Does the desktop side of the built-in commands: window control, dialogs, opening links and
 * folders, notifications, the clipboard, restart and printing. The window and the view are looked
 * up anew for each call through main_gtk_window() and main_web_view(), and code that depends on
 * them handles null. Work that waits for the user reports through a `done` callback, while the
 * other fallible calls return a Result at once. The file and message dialogs keep that callback on
 * the heap until their response signal has used it, and a print keeps it in a job object that
 * end_dialog_print releases. Restart relies on arguments stored before the window is made.
 */
#include "shell/gtk/desktop_services.h"

#include <gtk/gtk.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/known_folders.h"
#include "shell/bridge.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/main_view.h"
#include "shell/gtk/pdf_print.h"
#include "shell/gtk/silent_print_scale.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

// Filled by run_desktop through set_restart_arguments. While it is empty, restart() refuses.
std::vector<std::string> g_restart_args;

GdkWindowState state_of(GtkWindow* w) {
  // A window that has not been realized has no GdkWindow yet. It then counts as having no state at
  // all, so it is not reported as minimized.
  GdkWindow* gw = w ? gtk_widget_get_window(GTK_WIDGET(w)) : nullptr;
  return gw ? gdk_window_get_state(gw) : GdkWindowState(0);
}

// GLib may report failure without an error object, so the fallback covers a null error as well as
// a null message.
std::string error_text(GError* e, const std::string& fallback) { return e && e->message ? e->message : fallback; }

void add_filters(GtkFileChooser* chooser, const FileDialogOptions& o) {
  for (const auto& f : o.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions) {
      if (ext == "*") {
        gtk_file_filter_add_pattern(filter, "*");
        continue;
      }
      // Extensions match in either case: "PDF" files are PDF files.
      std::string pattern = "*.";
      // Each letter becomes a pair in brackets and other characters stay as they are: "pdf" gives
      // "*.[pP][dD][fF]" and "mp3" gives "*.[mM][pP]3".
      for (char c : ext) {
        if (g_ascii_isalpha(c)) {
          pattern += '[';
          pattern += g_ascii_tolower(c);
          pattern += g_ascii_toupper(c);
          pattern += ']';
        } else {
          pattern += c;
        }
      }
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// Shows the dialog and returns at once; `done` is called later from the main loop. It gets the
// chosen path, or nothing when the user cancels or the choice has no local file name.
void run_file_dialog(GtkFileChooserAction action, const FileDialogOptions& o,
                     std::function<void(std::optional<std::string>)> done) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(o.title.empty() ? nullptr : o.title.c_str(),
                                                             main_gtk_window(), action, save ? "_Save" : "_Open",
                                                             "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, o);
  // An existing folder is opened as it is. Otherwise the path is split: saving to "/a/b/c.pdf"
  // opens "/a/b", if that exists, and suggests "c.pdf". A relative "c.pdf" only suggests the name,
  // and when opening a file the name is not used. The checks take an error code, so a path that
  // cannot be read counts as no folder instead of throwing.
  if (!o.default_path.empty()) {
    fs::path p(o.default_path);
    std::error_code ec;
    if (p.is_absolute() && fs::is_directory(p, ec)) {
      gtk_file_chooser_set_current_folder(chooser, p.c_str());
    } else {
      if (p.has_parent_path() && p.is_absolute() && fs::is_directory(p.parent_path(), ec))
        gtk_file_chooser_set_current_folder(chooser, p.parent_path().c_str());
      if (save && p.has_filename()) gtk_file_chooser_set_current_name(chooser, p.filename().c_str());
    }
  }
  // On the heap because the dialog outlives this call. The response handler deletes it and also
  // releases the dialog, which no parent widget owns.
  auto* cb = new std::function<void(std::optional<std::string>)>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkNativeDialog* d, gint response, gpointer data) {
                     auto* fn = static_cast<std::function<void(std::optional<std::string>)>*>(data);
                     std::optional<std::string> chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       GCharPtr name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d)));
                       if (name) chosen = name.get();
                     }
                     (*fn)(chosen);
                     delete fn;
                     g_object_unref(d);
                   }),
                   cb);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void DesktopServices::set_restart_arguments(std::vector<std::string> args) { g_restart_args = std::move(args); }

void DesktopServices::window_minimize() {
  if (auto* w = main_gtk_window()) gtk_window_iconify(w);
}
void DesktopServices::window_maximize() {
  if (auto* w = main_gtk_window()) gtk_window_maximize(w);
}
void DesktopServices::window_unmaximize() {
  if (auto* w = main_gtk_window()) gtk_window_unmaximize(w);
}
void DesktopServices::window_close() {
  // A close request like the system's own: the window-event handler turns it into hiding.
  if (auto* w = main_gtk_window()) gtk_window_close(w);
}
void DesktopServices::window_start_dragging() {
  GtkWindow* w = main_gtk_window();
  if (!w) return;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(w)));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  // The command comes from the page without the mouse event behind it, so the pointer's present
  // position on the screen stands in for it. The drag is begun as one with button 1, the button
  // that ends it when released.
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(w, 1, x, y, GDK_CURRENT_TIME);
}
bool DesktopServices::window_is_maximized() {
  auto* w = main_gtk_window();
  return w && gtk_window_is_maximized(w);
}
bool DesktopServices::window_is_minimized() { return (state_of(main_gtk_window()) & GDK_WINDOW_STATE_ICONIFIED) != 0; }
bool DesktopServices::window_is_visible() {
  auto* w = main_gtk_window();
  // This is the widget's own flag: a window hidden by closing gives false, a minimized one still
  // gives true.
  return w && gtk_widget_get_visible(GTK_WIDGET(w));
}
bool DesktopServices::window_is_focused() {
  auto* w = main_gtk_window();
  return w && gtk_window_is_active(w);
}
std::string DesktopServices::window_title() {
  auto* w = main_gtk_window();
  const char* t = w ? gtk_window_get_title(w) : nullptr;
  return t ? t : "";
}

void DesktopServices::message_dialog(const std::string& title, const std::string& message, MessageKind kind,
                                     std::function<void()> done) {
  GtkMessageType type = kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                        : kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                       : GTK_MESSAGE_INFO;
  // The message goes in through "%s", so a text such as "100% done" is shown as written and not
  // read as a format.
  GtkWidget* d = gtk_message_dialog_new(main_gtk_window(), GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", message.c_str());
  if (!title.empty()) gtk_window_set_title(GTK_WINDOW(d), title.c_str());
  auto* cb = new std::function<void()>(std::move(done));
  // Runs for any response, so closing the dialog without pressing OK also calls `done`.
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer data) {
                     auto* fn = static_cast<std::function<void()>*>(data);
                     (*fn)();
                     delete fn;
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                   }),
                   cb);
  gtk_widget_show(d);
}

void DesktopServices::open_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) {
  run_file_dialog(GTK_FILE_CHOOSER_ACTION_OPEN, o, std::move(done));
}
void DesktopServices::save_dialog(const FileDialogOptions& o, std::function<void(std::optional<std::string>)> done) {
  run_file_dialog(GTK_FILE_CHOOSER_ACTION_SAVE, o, std::move(done));
}

Result<void> DesktopServices::open_url(const std::string& url) {
  GError* err = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &err)) {
    GErrorPtr owned(err);
    return make_error("Failed to open " + url + ": " + error_text(err, "no program for it"));
  }
  return {};
}

Result<void> DesktopServices::reveal_item(const fs::path& path) {
  // Gives null for a relative path, because a file URI needs an absolute one.
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return make_error("Failed to show " + path.string());
  // The file manager's ShowItems selects the file; without one, open the folder.
  GError* err = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus) {
    const char* uris[] = {uri.get(), nullptr};
    // Waits for the file manager, at most 3000 ms, and holds up the calling thread meanwhile. An
    // error or a timeout leads on to opening the folder.
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                              "org.freedesktop.FileManager1", "ShowItems",
                                              g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 3000,
                                              nullptr, &err);
    g_object_unref(bus);
    if (r) {
      g_variant_unref(r);
      return {};
    }
    // Frees the first error and clears the pointer, since GLib expects an empty one for the next
    // call.
    GErrorPtr owned(err);
    err = nullptr;
  }
  GCharPtr folder(g_filename_to_uri(containing_folder(path).c_str(), nullptr, nullptr));
  if (folder && g_app_info_launch_default_for_uri(folder.get(), nullptr, &err)) return {};
  GErrorPtr owned(err);
  return make_error("Failed to show " + path.string() + ": " + error_text(err, "no file manager"));
}

Result<void> DesktopServices::notify(const std::string& title, const std::string& body) {
  // The library is initialized at the first notification and left so; later calls skip this step.
  if (!notify_is_initted() && !notify_init("Vesk")) return make_error("Notifications are not available");
  GObjectPtr<NotifyNotification> n(notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr));
  GError* err = nullptr;
  if (!notify_notification_show(n.get(), &err)) {
    GErrorPtr owned(err);
    return make_error("The notification could not be shown: " + error_text(err, "no notification service"));
  }
  return {};
}

Result<void> DesktopServices::clipboard_write(const std::string& text) {
  GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!cb) return make_error("The clipboard is not available");
  gtk_clipboard_set_text(cb, text.c_str(), static_cast<gint>(text.size()));
  // Asks the clipboard manager to take a copy, so that the text can outlive the program.
  gtk_clipboard_store(cb);
  return {};
}

Result<void> DesktopServices::restart() {
  std::vector<char*> argv;
  // These pointers lead into g_restart_args, whose strings must stay untouched until execv has
  // read them. The null at the end is required by execv.
  for (auto& a : g_restart_args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (g_restart_args.empty()) return make_error("The program cannot be restarted: its command line is unknown");
  // execv replaces the process without flushing the C streams. It returns only on failure, so the
  // line after it is always an error.
  std::fflush(stdout);
  std::fflush(stderr);
  // Our lock and socket are close-on-exec, so the new image becomes the running instance.
  execv("/proc/self/exe", argv.data());
  return make_error("The program could not be restarted");
}

namespace {

// One print through the dialog: answered once, when the user cancels or WebKit has handed the
// job over (or failed to).
struct DialogPrint {
  std::function<void(Result<void>)> done;
  WebKitPrintOperation* operation = nullptr;
  std::string error;
  // True until the dialog has returned. While it is set, "finished" only leaves a mark, because
  // print_page still needs the job after the dialog.
  bool in_dialog = true;
  bool finished = false;
};

void end_dialog_print(DialogPrint* job, Result<void> result) {
  // The order matters. The signals are cut first so that none can reach the deleted job. `done` is
  // moved out and the job deleted before the call, so the callback may start another print. The
  // operation itself is released from the main loop, as this may be running inside one of its
  // signals.
  g_signal_handlers_disconnect_by_data(job->operation, job);
  // Let go of WebKit's object once its signal has returned.
  g_idle_add(
      +[](gpointer op) -> gboolean {
        g_object_unref(op);
        return G_SOURCE_REMOVE;
      },
      job->operation);
  auto done = std::move(job->done);
  delete job;
  done(std::move(result));
}

Result<void> dialog_print_result(const DialogPrint& job) {
  if (job.error.empty()) return {};
  return make_error("ERR_PRINT_FAILED: " + job.error);
}

}  // namespace

void DesktopServices::print_dialog(double width_mm, double height_mm, std::function<void(Result<void>)> done) {
  print_page(width_mm, height_mm, std::nullopt, std::move(done));
}

void DesktopServices::print_page(double width_mm, double height_mm, const std::optional<std::string>& printer,
                                 std::function<void(Result<void>)> done) {
  WebKitWebView* view = main_web_view();
  // `done` is called here, before print_page returns, so a caller must be ready for an answer
  // during the call.
  if (!view) return done(make_error("The page cannot be printed: there is no main window"));
  GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_n_copies(settings.get(), 1);
  gtk_print_settings_set_number_up(settings.get(), 1);
  // The same constant as for silent printing, whose header defines it.
  gtk_print_settings_set_scale(settings.get(), kWebKitPrintScalePercent);
  if (printer) gtk_print_settings_set_printer(settings.get(), printer->c_str());
  // Setting the paper resets the margins, so the margins come after it.
  GObjectPtr<GtkPageSetup> page(gtk_page_setup_new());
  GtkPaperSize* paper = gtk_paper_size_new_custom("vesk-dialog", "Cheque", width_mm, height_mm, GTK_UNIT_MM);
  gtk_page_setup_set_paper_size(page.get(), paper);
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(page.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin})
    set(page.get(), 0, GTK_UNIT_MM);
  auto* job = new DialogPrint{std::move(done), webkit_print_operation_new(view)};
  webkit_print_operation_set_print_settings(job->operation, settings.get());
  webkit_print_operation_set_page_setup(job->operation, page.get());
  // `failed` always comes before `finished`. Either may come while the dialog is still running.
  g_signal_connect(job->operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* e, gpointer data) {
                     static_cast<DialogPrint*>(data)->error = error_text(e, "unknown error");
                   }),
                   job);
  g_signal_connect(job->operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                     auto* j = static_cast<DialogPrint*>(data);
                     j->finished = true;
                     if (!j->in_dialog) end_dialog_print(j, dialog_print_result(*j));
                   }),
                   job);
  if (printer) {
    // Cleared before printing starts, so that "finished" ends the job by itself. The job may
    // already be deleted when the print call returns and must not be touched after it.
    job->in_dialog = false;
    webkit_print_operation_print(job->operation);
    return;
  }
  // The answer is the dialog's and WebKit's: once CUPS has the job, the printer's own trouble is
  // out of reach (WebKit gives no job id to follow).
  WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(job->operation, main_gtk_window());
  job->in_dialog = false;
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) return end_dialog_print(job, make_error("ERR_PRINT_CANCELLED"));
  // If WebKit finished while the dialog was open, the handler only set the mark and the job is
  // ended here. If not, the job stays alive and the handler ends it later. Either way `done` is
  // called once.
  if (job->finished) end_dialog_print(job, dialog_print_result(*job));
}

void DesktopServices::print_pdf(std::string pdf, std::function<void(Result<void>)> done) {
  print_pdf_document(pdf, main_gtk_window(), std::nullopt, done);
}

std::optional<fs::path> DesktopServices::document_dir() { return vesk::document_dir(); }

void DesktopServices::emit(const std::string& event, const nlohmann::json& payload) {
  // Without a view the event is dropped.
  if (auto* view = main_web_view())
    webkit_web_view_evaluate_javascript(view, event_script(event, payload).c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
}

void DesktopServices::run_in_background(std::function<void()> work) { std::thread(std::move(work)).detach(); }

// The namespace is needed: the member has the same name and would otherwise call itself without
// end.
void DesktopServices::post_to_main(std::function<void()> fn) { vesk::post_to_main(std::move(fn)); }

}  // namespace vesk
