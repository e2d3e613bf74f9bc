#pragma once
// Starting the system's own programs: looked up in the system program folder, started with an
// argument vector and never through a shell.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

// The folder used when the configured system program folder is unusable.
inline constexpr const char* kFallbackSystemProgramDir = "/usr/bin";

struct ProgramCommand {
  std::filesystem::path program;
  std::vector<std::string> args;  // without the program itself
};

// The configured system program folder (a build setting); nothing when it is not set.
std::optional<std::string> configured_system_program_dir();

// `name` in the system program folder, with no arguments. A folder that is missing, relative or
// 260 characters or longer gives way to kFallbackSystemProgramDir.
ProgramCommand system_program_command(
    const std::string& name, const std::function<std::optional<std::string>()>& folder = configured_system_program_dir);

// Starts the command (argument vector, inherited environment); `wait` waits for its exit code.
// Without `wait` the answer is 0 once the program has started.
Result<int> start_program(const ProgramCommand& command, bool wait);

}  // namespace vesk
