#pragma once
// The fixed table of the page's commands: name, where the body runs, the arguments in reading
// order, and the body.
//
// Plugging in a feature: each feature owns one file of bodies (declared in commands/bodies.h,
// e.g. cheque_commands.cpp). A body receives the checked arguments and returns the JSON result
// or an error text; it obtains AppState itself after the arguments (commands/command_support.h).
//
// Threads: Inline bodies run on the main thread before invoke_handler returns; Task bodies run on
// a worker of TaskPool and their answer is posted back to the main thread. A task body must not
// call GTK/WebKit directly and takes the AppState.db lock only for its database work.
#include <span>
#include <string_view>

#include "commands/command_args.h"

namespace vesk {

using CommandBody = CommandResult (*)(const CommandArgs& args);

enum class Runs { Inline, Task };

struct CommandEntry {
  std::string_view name;
  Runs runs;
  std::span<const ArgDef> args;
  CommandBody body;
};

// All 44 commands in matching order.
std::span<const CommandEntry> command_table();

// The first entry whose name has the same bytes; null when the name is not ours.
const CommandEntry* find_command(std::string_view name);

}  // namespace vesk
