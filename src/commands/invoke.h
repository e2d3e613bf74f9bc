#pragma once
// The one entry from the shell into the program's own commands.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace vesk {

// Replies keep members in the order a record lists them; build a nlohmann::json first where byte order is wanted.
using Json = nlohmann::ordered_json;
using CommandResult = Result<Json>;
// An answer whose JSON text the body wrote itself (long lists, written off the main thread). It
// travels as a binary value of its own subtype, which no other answer is; the shell hands the
// text to the page as it is. `items`: how many entries the list holds, where the body knows it.
inline constexpr std::size_t kUnknownItems = static_cast<std::size_t>(-1);
Json written_answer(std::string_view json_text, std::size_t items = kUnknownItems);
// The text of a written answer (NUL-terminated); null for any other value.
const char* written_answer_text(const Json& value);

struct WrittenAnswer {
  std::vector<std::uint8_t> bytes;  // the text and its closing NUL; empty for any other value
  std::size_t items = kUnknownItems;
};
// Moves a written answer out of `value`.
WrittenAnswer take_written_answer(Json& value);

// Called exactly once per call, always on the main thread.
using Reply = std::function<void(CommandResult)>;
// Posts a job to the main loop; the shell provides it (g_idle_add here).
using MainPoster = std::function<void(std::function<void()>)>;

// Set once by the shell before the first call.
void set_main_poster(MainPoster poster);

// Main thread only. Returns false when `command` is not one of ours: the shell then answers
// "Command <name> not found" itself. When it returns true, `reply` is (or will be) called once.
bool invoke_handler(const std::string& command, const Json& args, Reply reply);

// The same for arguments that came as one JSON text (large ones: a restore's records). A task
// command parses it on its worker, so a large text never holds up the main thread; `parse` turns
// the text into the arguments (discarded when it is not JSON).
using ArgsParser = Json (*)(std::string_view text);
bool invoke_handler_text(const std::string& command, std::string args_text, ArgsParser parse, Reply reply);

}  // namespace vesk
