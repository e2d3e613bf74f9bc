#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/invoke.h"
#include "commands/task_pool.h"

namespace vesk {

namespace {

std::mutex g_poster_mutex;
MainPoster g_poster;

// Reads the arguments and runs the body; an escaping exception becomes the error text, so every
// call is answered.
CommandResult run_command(const CommandEntry& entry, const Json& args) {
  try {
    auto read = CommandArgs::read(entry.name, entry.args, args);
    if (!read) return make_error(read.error());
    return entry.body(read.value());
  } catch (const std::exception& e) {
    return make_error(std::string("Command ") + std::string(entry.name) + " failed: " + e.what());
  } catch (...) {
    return make_error(std::string("Command ") + std::string(entry.name) + " failed");
  }
}

// Arguments sent as text: read, then moved into the command's own arguments, which stay in `kept`
// so that the caller can answer before it frees them (a large restore's records take a while).
CommandResult run_command_text(const CommandEntry& entry, const std::string& text, ArgsParser parse,
                               std::optional<CommandArgs>& kept) {
  try {
    Json args = parse(text);
    if (args.is_discarded()) return make_error("Invalid message to the program: the arguments are not JSON");
    if (args.is_null()) args = Json::object();
    if (!args.is_object()) return make_error("Invalid message to the program: the arguments are not an object");
    auto read = CommandArgs::read(entry.name, entry.args, std::move(args));
    if (!read) return make_error(read.error());
    kept.emplace(std::move(read).value());
    return entry.body(*kept);
  } catch (const std::exception& e) {
    return make_error(std::string("Command ") + std::string(entry.name) + " failed: " + e.what());
  } catch (...) {
    return make_error(std::string("Command ") + std::string(entry.name) + " failed");
  }
}

MainPoster current_poster() {
  std::lock_guard<std::mutex> g(g_poster_mutex);
  return g_poster;
}

// Hands a task's answer to the main thread.
void post_reply(Reply reply, CommandResult result) {
  auto shared = std::make_shared<std::pair<Reply, CommandResult>>(std::move(reply), std::move(result));
  if (!post_to_main_thread([shared] { shared->first(std::move(shared->second)); })) {
    // No main loop to go back to (only before the shell is up); answer from here.
    shared->first(std::move(shared->second));
  }
}

constexpr std::uint64_t kWrittenAnswerSubtype = 0x4A53;  // "JS"

}  // namespace

// The bytes of a written answer: the text, its closing NUL, then the item count.
Json written_answer(std::string_view json_text, std::size_t items) {
  Json::binary_t::container_type bytes;
  bytes.reserve(json_text.size() + 1 + sizeof items);
  bytes.insert(bytes.end(), json_text.begin(), json_text.end());
  bytes.push_back(0);  // the reply API takes a C string
  const auto* count = reinterpret_cast<const std::uint8_t*>(&items);
  bytes.insert(bytes.end(), count, count + sizeof items);
  return Json::binary(std::move(bytes), kWrittenAnswerSubtype);
}

const char* written_answer_text(const Json& value) {
  if (!value.is_binary()) return nullptr;
  const auto& bytes = value.get_binary();
  if (!bytes.has_subtype() || bytes.subtype() != kWrittenAnswerSubtype || bytes.size() <= sizeof(std::size_t))
    return nullptr;
  return reinterpret_cast<const char*>(bytes.data());
}

WrittenAnswer take_written_answer(Json& value) {
  if (!written_answer_text(value)) return {};
  WrittenAnswer out;
  out.bytes = std::move(static_cast<std::vector<std::uint8_t>&>(value.get_binary()));
  value = nullptr;
  std::memcpy(&out.items, out.bytes.data() + out.bytes.size() - sizeof out.items, sizeof out.items);
  out.bytes.resize(out.bytes.size() - sizeof out.items);
  return out;
}

bool post_to_main_thread(std::function<void()> job) {
  MainPoster poster = current_poster();
  if (!poster) return false;
  poster(std::move(job));
  return true;
}

void set_main_poster(MainPoster poster) {
  std::lock_guard<std::mutex> g(g_poster_mutex);
  g_poster = std::move(poster);
}

bool invoke_handler(const std::string& command, const Json& args, Reply reply) {
  const CommandEntry* entry = find_command(command);
  if (entry == nullptr) return false;
  if (entry->runs == Runs::Inline) {
    reply(run_command(*entry, args));
    return true;
  }
  TaskPool::shared().spawn(
      [entry, args, reply = std::move(reply)]() mutable { post_reply(std::move(reply), run_command(*entry, args)); });
  return true;
}

bool invoke_handler_text(const std::string& command, std::string args_text, ArgsParser parse, Reply reply) {
  const CommandEntry* entry = find_command(command);
  if (entry == nullptr) return false;
  if (entry->runs == Runs::Inline) {
    std::optional<CommandArgs> kept;
    reply(run_command_text(*entry, args_text, parse, kept));
    return true;
  }
  TaskPool::shared().spawn([entry, text = std::move(args_text), parse, reply = std::move(reply)]() mutable {
    std::optional<CommandArgs> kept;
    CommandResult result = run_command_text(*entry, text, parse, kept);
    post_reply(std::move(reply), std::move(result));
    std::string().swap(text);  // freed here after the answer, not on the main thread
  });
  return true;
}

}  // namespace vesk
