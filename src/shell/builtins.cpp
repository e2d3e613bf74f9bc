/*
 * Carries out the page's plugin calls: call splits the name and checks the grant, run picks the
 * work by set, and the fs and updater sets have a method of their own. Plain commands reply before
 * they return. Dialogs, printing and updater work reply later from a callback, so the reply is
 * first moved into shared storage. A path chosen in the open or save dialog is admitted to the
 * FileScope, which later file and reveal calls are checked against.
 */
#include "shell/builtins.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "common/replace_file.h"
#include "shell/minisign.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

// A null value counts as missing, so the page gets the same error for both; any other type that is
// not a string has its own text.
Result<std::string> text_arg(const Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return make_error(std::string("missing required key ") + name);
  if (!it->is_string()) return make_error(std::string("invalid type for key ") + name + ": expected a string");
  return it->get<std::string>();
}

// Missing, null and wrongly typed values all become empty text, so an optional key never fails a
// call.
std::string optional_text(const Json& args, const char* name) {
  auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A filters value of the wrong shape refuses the call, but inside a filter bad parts are skipped:
// extensions ["png", 5] leaves just "png", and a missing name is empty.
Result<FileDialogOptions> dialog_options(const Json& args) {
  FileDialogOptions o;
  o.title = optional_text(args, "title");
  o.default_path = optional_text(args, "defaultPath");
  if (auto f = args.find("filters"); f != args.end() && !f->is_null()) {
    if (!f->is_array()) return make_error("invalid type for key filters: expected an array");
    for (const auto& item : *f) {
      if (!item.is_object()) return make_error("invalid type for key filters: expected objects");
      DialogFilter filter{optional_text(item, "name"), {}};
      if (auto e = item.find("extensions"); e != item.end() && e->is_array())
        for (const auto& ext : *e)
          if (ext.is_string()) filter.extensions.push_back(ext.get<std::string>());
      o.filters.push_back(std::move(filter));
    }
  }
  return o;
}

// A failed write never leaves half a file, and a link planted beside the target leads nowhere.
Result<void> write_whole_file(const fs::path& path, const std::string& bytes) {
  if (auto done = replace_file(path, bytes); !done)
    return make_error("failed to write file at path: " + path.string() + ": " + done.error());
  return {};
}

// For commands without a result: success reaches the page as JSON null, failure as the error text.
void answer(Reply& reply, Result<void> r) {
  if (r) reply(CommandResult(Json(nullptr)));
  else reply(CommandResult(make_error(r.error())));
}

}  // namespace

fs::path containing_folder(const fs::path& path) {
  // Normalising keeps a trailing slash as an empty file name, so "/a/b/" is first cut to "/a/b"
  // and the result is "/a". The loop stops at a bare root, whose parent is itself and which would
  // otherwise keep it running forever.
  fs::path p = path.lexically_normal();
  while (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p.parent_path();
}

// The tables, file scope, services and updater are held by reference, so they must outlive this
// object. This object in turn must outlive an open file dialog, whose callback uses it.
Builtins::Builtins(const AccessControlTables& tables, FileScope& files, BuiltinServices& services, Updater& updater,
                   std::string app_name, std::string app_version, std::string identifier)
    : tables_(tables),
      files_(files),
      services_(services),
      updater_(updater),
      name_(std::move(app_name)),
      version_(std::move(app_version)),
      identifier_(std::move(identifier)) {}

void Builtins::call(const std::string& name, const Json& args, const CallOrigin& origin, Reply reply) {
  const std::string prefix = kPluginPrefix;
  auto bar = name.find('|');
  // In "plugin:fs|read_text_file" the prefix is 7 characters and the bar is at 9, so the set is
  // the 2 characters "fs" and the command is the rest. An empty set or command is refused. Only
  // the first bar splits; a later one stays in the command.
  if (name.rfind(prefix, 0) != 0 || bar == std::string::npos || bar == prefix.size() || bar + 1 == name.size()) {
    reply(CommandResult(make_error("Command " + name + " not found")));
    return;
  }
  const std::string set = name.substr(prefix.size(), bar - prefix.size());
  const std::string command = name.substr(bar + 1);
  // The one place where the grant is checked, before an argument is read. The methods below do not
  // repeat it, so they must be reached through here.
  if (auto granted = check_grant(tables_, set + "|" + command, origin.window, origin.own_page); !granted) {
    reply(CommandResult(make_error(granted.error())));
    return;
  }
  // Arguments that are not an object become an empty one, so required keys are then reported as
  // missing. The object passed on may be a temporary that ends with this call; a callback that
  // runs later must copy what it needs from it.
  run(set, command, args.is_object() ? args : Json::object(), std::move(reply));
}

void Builtins::run(const std::string& set, const std::string& command, const Json& args, Reply reply) {
  // Both helpers refer to the local reply, so they may be used only until it is moved away and
  // must not be captured by a callback that runs later.
  auto ok = [&](Json v) { reply(CommandResult(std::move(v))); };
  auto fail = [&](std::string text) { reply(CommandResult(make_error(std::move(text)))); };

  if (set == "window") {
    // Actions drop out of this chain to the null answer after it, while questions return their
    // value from their own branch. An action added here needs no reply of its own.
    if (command == "minimize") services_.window_minimize();
    else if (command == "maximize") services_.window_maximize();
    else if (command == "unmaximize") services_.window_unmaximize();
    else if (command == "toggle_maximize")
      services_.window_is_maximized() ? services_.window_unmaximize() : services_.window_maximize();
    else if (command == "close") services_.window_close();
    else if (command == "start_dragging") services_.window_start_dragging();
    else if (command == "is_maximized") return ok(services_.window_is_maximized());
    else if (command == "is_minimized") return ok(services_.window_is_minimized());
    else if (command == "is_visible") return ok(services_.window_is_visible());
    else if (command == "is_focused") return ok(services_.window_is_focused());
    else if (command == "title") return ok(services_.window_title());
    else if (command == "is_decorated" || command == "is_fullscreen") return ok(false);
    else if (command == "is_resizable" || command == "is_maximizable" || command == "is_minimizable" ||
             command == "is_closable")
      return ok(true);
    else return fail("window|" + command + " is not available in this shell");
    return ok(nullptr);
  }
  if (set == "app") {
    if (command == "version") return ok(version_);
    if (command == "name") return ok(name_);
    if (command == "identifier") return ok(identifier_);
    if (command == "supports_multiple_windows") return ok(false);
    return fail("app|" + command + " is not available in this shell");
  }
  if (set == "dialog") {
    if (command == "message") {
      auto message = text_arg(args, "message");
      if (!message) return fail(message.error());
      const std::string kind = optional_text(args, "kind");
      // An absent or unknown kind is shown as Info.
      MessageKind k = kind == "error" ? MessageKind::Error : kind == "warning" ? MessageKind::Warning : MessageKind::Info;
      // The dialog may answer after this call has returned, so the callback keeps the reply alive.
      // Copies of the callback share the one reply.
      auto r = std::make_shared<Reply>(std::move(reply));
      services_.message_dialog(optional_text(args, "title"), message.value(), k,
                               [r] { (*r)(CommandResult(Json(nullptr))); });
      return;
    }
    if (command == "open" || command == "save") {
      auto options = dialog_options(args);
      if (!options) return fail(options.error());
      auto r = std::make_shared<Reply>(std::move(reply));
      // Cancelling is not an error: the page gets null and nothing is admitted. A chosen path is
      // admitted before the reply goes out, so the page can use it as soon as it hears of it.
      auto done = [this, r](std::optional<std::string> chosen) {
        if (!chosen) return (*r)(CommandResult(Json(nullptr)));
        files_.admit(*chosen);  // the user's choice is what opens the file scope
        (*r)(CommandResult(Json(*chosen)));
      };
      if (command == "open") services_.open_dialog(options.value(), done);
      else services_.save_dialog(options.value(), done);
      return;
    }
    return fail("dialog|" + command + " is not available in this shell");
  }
  if (set == "fs") return file_command(command, args, std::move(reply));
  if (set == "path") {
    if (command == "join") {
      auto parts = args.find("parts");
      if (parts == args.end() || !parts->is_array()) return fail("missing required key parts");
      // Joining works on the text alone and does not touch the disk. "docs", "..", "x.txt" gives
      // "x.txt", and an absolute part replaces what came before it. The result is not admitted to
      // the file scope, so it grants no access.
      fs::path joined;
      for (const auto& p : *parts) {
        if (!p.is_string()) return fail("invalid type for key parts: expected strings");
        joined /= p.get<std::string>();
      }
      return ok(joined.lexically_normal().string());
    }
    if (command == "document_dir") {
      auto d = services_.document_dir();
      if (!d) return fail("unknown path: the documents folder");
      return ok(d->string());
    }
    return fail("path|" + command + " is not available in this shell");
  }
  if (set == "opener") {
    if (command == "open_url") {
      auto url = text_arg(args, "url");
      if (!url) return fail(url.error());
      // The scope check comes before the desktop is asked, so a refused address is never handed
      // on.
      if (auto allowed = check_url(tables_.global_scopes, url.value()); !allowed) return fail(allowed.error());
      return answer(reply, services_.open_url(url.value()));
    }
    if (command == "reveal_item_in_dir") {
      auto path = text_arg(args, "path");
      if (!path) return fail(path.error());
      // Shown only as far as the files themselves may be read or written.
      auto checked = files_.check(path.value());
      if (!checked) return fail(checked.error());
      return answer(reply, services_.reveal_item(checked.value()));
    }
    return fail("opener|" + command + " is not available in this shell");
  }
  if (set == "notification") {
    // Permission questions have fixed answers; no prompt is shown.
    if (command == "is_permission_granted") return ok(true);
    if (command == "request_permission" || command == "permission_state") return ok("granted");
    if (command == "notify" || command == "show") {
      auto title = text_arg(args, "title");
      if (!title) return fail(title.error());
      return answer(reply, services_.notify(title.value(), optional_text(args, "body")));
    }
    return fail("notification|" + command + " is not available in this shell");
  }
  // From here on set and command are matched together, so an unknown command of these sets falls
  // through to the refusal at the end.
  if (set == "clipboard" && command == "write_text") {
    auto text = text_arg(args, "text");
    if (!text) return fail(text.error());
    return answer(reply, services_.clipboard_write(text.value()));
  }
  if (set == "process" && command == "restart") return answer(reply, services_.restart());
  if (set == "printing" && command == "print_dialog") {
    auto w = args.find("pageWidthMm"), h = args.find("pageHeightMm");
    if (w == args.end() || !w->is_number()) return fail("missing required key pageWidthMm");
    if (h == args.end() || !h->is_number()) return fail("missing required key pageHeightMm");
    const double width = w->get<double>(), height = h->get<double>();
    // Both sides must be above 0 and at most 2000 mm: 210 x 297 passes, 0 x 297 does not. Testing
    // for the good range and negating it also refuses NaN, which fails every comparison.
    if (!(width > 0 && width <= 2000 && height > 0 && height <= 2000))
      return fail("invalid page size: " + w->dump() + " x " + h->dump() + " mm");
    auto r = std::make_shared<Reply>(std::move(reply));
    services_.print_dialog(width, height, [r](Result<void> done) { answer(*r, std::move(done)); });
    return;
  }
  if (set == "printing" && command == "print_pdf") {
    auto data = text_arg(args, "data");
    if (!data) return fail(data.error());
    auto bytes = decode_base64(data.value());
    if (!bytes) return fail("invalid data: expected standard base64");
    // Searching backwards from position 0 compares the start of the data only. Nothing after these
    // five bytes is examined here.
    if (bytes->rfind("%PDF-", 0) != 0) return fail("invalid data: not a PDF document");
    auto r = std::make_shared<Reply>(std::move(reply));
    services_.print_pdf(std::move(*bytes), [r](Result<void> done) { answer(*r, std::move(done)); });
    return;
  }
  if (set == "updater") return updater_command(command, std::move(reply));
  fail(set + "|" + command + " is not available in this shell");
}

void Builtins::file_command(const std::string& command, const Json& args, Reply reply) {
  auto fail = [&](std::string text) { reply(CommandResult(make_error(std::move(text)))); };
  // Unknown commands are turned away before the path is read. This also lets the last part of the
  // method take for granted that the command is write_file.
  if (command != "read_text_file" && command != "write_text_file" && command != "write_file")
    return fail("fs|" + command + " is not available in this shell");
  auto path_arg = text_arg(args, "path");
  if (!path_arg) return fail(path_arg.error());
  // The disk is reached through the path that check returns, not through the page's text; the read
  // errors below quote the page's text.
  auto path = files_.check(path_arg.value());
  if (!path) return fail(path.error());

  if (command == "read_text_file") {
    // Binary mode keeps line ends as they are in the file.
    std::ifstream in(path.value(), std::ios::binary);
    if (!in) return fail("failed to open file at path: " + path_arg.value());
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail("failed to read file at path: " + path_arg.value());
    return reply(CommandResult(Json(std::move(text))));
  }
  if (command == "write_text_file") {
    auto contents = text_arg(args, "contents");
    if (!contents) return fail(contents.error());
    return answer(reply, write_whole_file(path.value(), contents.value()));
  }
  // The bytes of write_file come as base64. They are decoded in full before the write, so
  // malformed data leaves an existing file untouched.
  auto data = text_arg(args, "data");
  if (!data) return fail(data.error());
  auto bytes = decode_base64(data.value());
  if (!bytes) return fail("invalid data: expected standard base64");
  answer(reply, write_whole_file(path.value(), *bytes));
}

void Builtins::updater_command(const std::string& command, Reply reply) {
  // The work below outlives this call and runs on a worker thread, so the lambdas capture pointers
  // and copies rather than locals by reference. The services and the updater must stay alive until
  // that work is done.
  auto r = std::make_shared<Reply>(std::move(reply));
  BuiltinServices* services = &services_;
  Updater* updater = &updater_;
  std::string version = version_;
  // Takes the result back to the main thread, where the reply is called. The result sits in shared
  // storage because a std::function must be copyable; it is moved out when the reply runs, so that
  // function may run only once.
  auto post_result = [services, r](CommandResult result) {
    auto shared = std::make_shared<CommandResult>(std::move(result));
    services->post_to_main([r, shared] { (*r)(std::move(*shared)); });
  };
  // Builds callbacks that post their events to the main thread instead of emitting them directly.
  // An unknown length is sent as null, and chunkLength is the size passed for that chunk, not a
  // running total.
  auto progress_events = [services] {
    auto p = std::make_shared<FetchProgress>();
    p->started = [services](std::optional<std::uint64_t> length) {
      Json data = {{"contentLength", length ? Json(*length) : Json(nullptr)}};
      services->post_to_main([services, data] { services->emit(kUpdaterProgressEvent, {{"event", "Started"}, {"data", data}}); });
    };
    p->chunk = [services](std::size_t n) {
      services->post_to_main([services, n] {
        services->emit(kUpdaterProgressEvent, {{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
      });
    };
    return p;
  };

  if (command == "check") {
    services_.run_in_background([updater, version, post_result] {
      auto checked = updater->check();
      if (!checked) return post_result(make_error(checked.error()));
      // A check that succeeds but finds nothing answers null, which the page can tell from an
      // error.
      post_result(checked.value() ? update_info(*checked.value(), version) : Json(nullptr));
    });
    return;
  }
  if (command == "download" || command == "download_and_install") {
    const bool install = command == "download_and_install";
    auto progress = progress_events();
    services_.run_in_background([services, updater, post_result, progress, install] {
      // Asked before the download, so that an install that cannot work fails without fetching
      // anything.
      if (install)
        if (auto ok = updater->installable(); !ok) return post_result(make_error(ok.error()));
      // The raw pointer stays valid through the download because this lambda holds the shared
      // progress object.
      auto done = updater->download(progress.get());
      // Marks the end of the download, not of the install: it is posted before the install begins,
      // and not at all when the download fails.
      if (done) services->post_to_main([services] { services->emit(kUpdaterProgressEvent, {{"event", "Finished"}}); });
      // The install outcome replaces the download's, so the single reply below carries whichever
      // error came last.
      if (done && install) done = updater->install();
      post_result(done ? CommandResult(Json(nullptr)) : CommandResult(make_error(done.error())));
    });
    return;
  }
  if (command == "install") {
    services_.run_in_background([updater, post_result] {
      auto done = updater->install();
      post_result(done ? CommandResult(Json(nullptr)) : CommandResult(make_error(done.error())));
    });
    return;
  }
  (*r)(CommandResult(make_error("updater|" + command + " is not available in this shell")));
}

}  // namespace vesk
