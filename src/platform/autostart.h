#pragma once
// Start at logon: an XDG autostart entry that starts the program with "--minimized".
#include <filesystem>
#include <string>

#include "common/result.h"

namespace vesk {

// "<config dir>/autostart/<identifier>.desktop".
std::filesystem::path autostart_entry_path(const std::filesystem::path& config_dir, const std::string& identifier);

// The entry's text; the program path is quoted as the desktop-entry rules require.
std::string autostart_entry(const std::string& name, const std::filesystem::path& program);

// Writes (or rewrites) the entry through a temporary file, so a half-written entry never stays.
Result<void> enable_autostart_entry(const std::filesystem::path& config_dir, const std::string& identifier,
                                    const std::string& name, const std::filesystem::path& program);

// The running program's own path (/proc/self/exe).
Result<std::filesystem::path> own_program_path();

}  // namespace vesk
