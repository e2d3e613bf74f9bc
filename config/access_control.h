#pragma once
// Which built-in shell commands the page of window "main" may call, and the global scopes.
#include <string>
#include <vector>

namespace vesk {

// Stands for the local application data folder in a file scope pattern; the shell resolves it.
inline constexpr const char* kLocalDataVariable = "$LOCALDATA";

struct AllowedCommand {
  std::string command;  // "<set>|<command>", e.g. "window|minimize"
  std::string window;   // calling window label
  bool local_only = true;  // only the program's own pages
};

struct GlobalScopes {
  std::vector<std::string> files_allow;
  std::vector<std::string> files_deny;   // path patterns: "<folder>/**" is the folder and all below it
  std::vector<std::string> opener_allow; // URL patterns
  std::vector<std::string> opener_deny;
};

struct AccessControlTables {
  std::vector<AllowedCommand> allowed_commands;
  std::vector<AllowedCommand> denied_commands;
  GlobalScopes global_scopes;
};

// Filled by the shell's configuration (grants and scopes).
AccessControlTables build_access_tables();

}  // namespace vesk
