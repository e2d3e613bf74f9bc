/*
 * Builds the path of a system program and starts programs directly, without a shell or a PATH
 * search.
 */
#include "platform/program_starter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace vesk {

namespace {
constexpr std::size_t kFolderLimit = 260;
}

std::optional<std::string> configured_system_program_dir() {
#ifdef VESK_SYSTEM_PROGRAM_DIR
  return std::string(VESK_SYSTEM_PROGRAM_DIR);
#else
  return std::nullopt;
#endif
}

ProgramCommand system_program_command(const std::string& name,
                                      const std::function<std::optional<std::string>()>& folder) {
  std::optional<std::string> dir = folder ? folder() : std::nullopt;
  // A missing, empty, relative or overlong folder is replaced, not reported; 259 characters still
  // pass, 260 do not.
  if (!dir || dir->empty() || dir->size() >= kFolderLimit || !std::filesystem::path(*dir).is_absolute())
    dir = kFallbackSystemProgramDir;
  return ProgramCommand{std::filesystem::path(*dir) / name, {}};
}

Result<int> start_program(const ProgramCommand& command, bool wait) {
  std::vector<std::string> storage;
  storage.push_back(command.program.string());
  storage.insert(storage.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  // argv points into the strings in storage, so storage must be complete before this loop and
  // outlive the spawn. Adding a string later could move them and leave dangling pointers.
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns its error number, which is why the message uses rc and not errno.
  int rc = posix_spawn(&pid, command.program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) return make_error("cannot start " + command.program.string() + ": " + std::strerror(rc));
  if (!wait) {
    // Nobody waits for it, so a helper thread reaps it when it ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return 0;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return make_error("cannot wait for " + command.program.string() + ": " + std::strerror(errno));
  // A non-zero exit code is still a successful Result; callers must look at the value. Without
  // waiting, 0 means only that the program was started.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return make_error(command.program.string() + " ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace vesk
