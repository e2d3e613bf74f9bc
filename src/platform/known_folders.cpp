/*
 * Finds the user's folders from environment variables read through the passed EnvReader, so a test
 * can replace the environment. A variable that is unset, empty or relative counts as missing, and
 * the next fallback is tried. Nothing is created or checked for existence here.
 */
#include "platform/known_folders.h"

#include <cstdlib>
#include <fstream>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_var(EnvReader env, const char* name) {
  auto v = env(name);
  if (v && !v->empty() && fs::path(*v).is_absolute()) return fs::path(*v);
  return std::nullopt;
}

std::optional<fs::path> home(EnvReader env) { return absolute_var(env, "HOME"); }

}  // namespace

std::optional<std::string> process_env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<fs::path> roaming_app_data_dir(EnvReader env) {
  if (auto d = absolute_var(env, "XDG_DATA_HOME")) return d;
  if (auto h = home(env)) return *h / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> local_app_data_dir(EnvReader env) { return roaming_app_data_dir(env); }

std::optional<fs::path> config_dir(EnvReader env) {
  if (auto d = absolute_var(env, "XDG_CONFIG_HOME")) return d;
  if (auto h = home(env)) return *h / ".config";
  return std::nullopt;
}

std::optional<fs::path> document_dir(EnvReader env) {
  auto h = home(env);
  if (auto cfg = config_dir(env)) {
    std::ifstream in(*cfg / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
      // The key ends in a quote itself. Without the length test, a line holding just the key would
      // pass its opening quote off as the closing one, and the count below would wrap around.
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.rfind("$HOME", 0) == 0) {
        if (!h) break;
        // Drops the five characters of "$HOME": with /home/u, "$HOME/Docs" becomes "/home/u/Docs".
        value = h->string() + value.substr(5);
      }
      // The first absolute value wins; after a relative one the search goes on.
      if (fs::path(value).is_absolute()) return fs::path(value);
    }
  }
  if (h) return *h / "Documents";
  return std::nullopt;
}

std::optional<fs::path> web_view_profile_dir(const std::string& identifier, EnvReader env) {
  auto base = local_app_data_dir(env);
  if (!base) return std::nullopt;
  return *base / identifier / "EBWebView";
}

}  // namespace vesk
