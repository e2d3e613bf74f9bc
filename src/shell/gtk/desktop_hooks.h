#pragma once
// Where the test variants of the program (tests/variants) reach into the shell. The program a
// user runs is built without any: run_desktop then takes none of these paths. Main thread only.
#include <webkit2/webkit2.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "app/window_events.h"
#include "config/app_config.h"
#include "shell/builtins.h"

namespace vesk {

class DesktopServices;

class DesktopHooks {
 public:
  virtual ~DesktopHooks() = default;
  // Whether a driver controls the main view: decided once, before the view is made.
  virtual bool automation() = 0;
  // The web context, before the main view exists; `view` gives the view once it does.
  virtual void prepare(WebKitWebContext* context, const AppIdentity& identity, std::function<WebKitWebView*()> view) = 0;
  // The main view, just made; `app` ends the program.
  virtual void view_made(WebKitWebView* view, ShellApp& app) = 0;
  // What the built-in commands use: `desktop` itself or something in front of it.
  virtual BuiltinServices& services(DesktopServices& desktop) = 0;
  // A message on the instance socket that is not a second start.
  virtual void instance_message(const nlohmann::json& message, ShellApp& app, ShellWindow& main) = 0;
};

}  // namespace vesk
