#pragma once
// The program's whole configuration, compiled in and built once at start on its own thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/access_control.h"
#include "config/version.h"
#include "shell/embedded_assets.h"

namespace vesk {

struct MainWindowSettings {
  std::string label;
  bool create = true;
  std::string url;
  std::string title;
  double width = 0;
  double height = 0;
  bool maximized = false;
  bool decorations = true;
};

struct SecurityPolicy {
  std::string csp;
  std::string dev_csp;
  std::vector<std::string> kept_directives;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre;
  std::string build;
  auto operator<=>(const SemVer&) const = default;
};

// Strict "MAJOR.MINOR.PATCH[-pre][+build]" without leading zeros; nothing when it does not parse.
std::optional<SemVer> parse_semver(std::string_view text);
// Precedence order of two versions (build metadata ignored): <0, 0, >0.
int compare_semver(const SemVer& a, const SemVer& b);

struct DevUrl {
  std::string scheme, host;
  int port = 0;
  std::string path;
  std::string text;
};

// Parses "scheme://host[:port]/path"; nothing when it does not parse.
std::optional<DevUrl> parse_url(std::string_view text);

// Member `plugins`: plugin key -> JSON settings (only "updater").
using PluginSettings = nlohmann::ordered_json;

struct ApplicationConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<MainWindowSettings> windows;
  SecurityPolicy security;
  DevUrl dev_url;
  std::string frontend_dist;
  std::vector<std::string> icons;
  PluginSettings plugins;
};

struct WindowIcon {
  std::uint32_t width_px = 0;
  std::uint32_t height_px = 0;
  std::vector<std::uint8_t> rgba;
};

struct AppIdentity {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string short_name;
};

struct AppContext {
  ApplicationConfig config;
  std::unique_ptr<EmbeddedAssetTable> assets;
  std::optional<WindowIcon> default_window_icon;
  AppIdentity identity;
  AccessControlTables access;
};

// Fixed values of this build.
inline constexpr const char* kProductName = "Vesk Cheque Writing and Printing";
inline constexpr const char* kProductWord = "Vesk";
inline constexpr const char* kIdentifier = "com.vesk.cheques";
inline constexpr const char* kCompanyName = "Orvantix";
inline constexpr const char* kIpcOrigin = "http://ipc.localhost";
inline constexpr const char* kDevServerUrl = "http://localhost:1420/";
inline constexpr const char* kDevSocketOrigin = "ws://localhost:1420";
inline constexpr const char* kUpdateEndpoint = "https://updates.vesk.lk/latest.json";

std::string production_csp();
std::string development_csp();
WindowIcon builtin_window_icon();

// Builds the record. Throws std::runtime_error when a compiled-in value does not parse.
AppContext generate_app_context(std::unique_ptr<EmbeddedAssetTable> assets);

// Runs generate_app_context on a thread of its own with an 8 MiB stack and joins it.
// Exits with code 101 when building fails; aborts with a message when the thread cannot start.
AppContext build_app_context_on_thread(std::unique_ptr<EmbeddedAssetTable> assets);

}  // namespace vesk
