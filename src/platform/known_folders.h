#pragma once
// The user's known folders, from the XDG base-directory variables with their usual fallbacks.
#include <filesystem>
#include <optional>
#include <string>

namespace vesk {

// Reads one environment variable; nothing when unset. Tests pass their own.
using EnvReader = std::optional<std::string> (*)(const char* name);
std::optional<std::string> process_env(const char* name);

// $XDG_DATA_HOME (absolute), else $HOME/.local/share; nothing without either.
std::optional<std::filesystem::path> roaming_app_data_dir(EnvReader env = process_env);
// The same folder: this desktop has no separate local/roaming split.
std::optional<std::filesystem::path> local_app_data_dir(EnvReader env = process_env);
// $XDG_CONFIG_HOME (absolute), else $HOME/.config.
std::optional<std::filesystem::path> config_dir(EnvReader env = process_env);
// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." expanded), else $HOME/Documents.
std::optional<std::filesystem::path> document_dir(EnvReader env = process_env);

// The web view's own profile folder: "EBWebView" in the local app data folder of `identifier`.
std::optional<std::filesystem::path> web_view_profile_dir(const std::string& identifier, EnvReader env = process_env);

}  // namespace vesk
