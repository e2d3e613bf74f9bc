#pragma once
// Reading a command's JSON arguments by kind, with the argument-error texts the page sees:
//   invalid args `key` for command `name`: <detail>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/invoke.h"

namespace vesk {

enum class ArgKind {
  Text,         // a string
  OptText,      // a string or null; may be missing
  Integer,      // an integer that fits in int64
  Number,       // any number, read as double
  Boolean,      // true or false
  JsonValue,    // anything; the body checks its shape
  JsonList,     // an array
  OptTextList,  // an array of strings or null; may be missing
  OptObject,    // an object or null; may be missing
};

struct ArgDef {
  std::string_view key;
  ArgKind kind;
};

// The arguments of one call after they were read and checked; bodies ask for them by key and
// kind (asking for a key or kind the table does not list is a programming error and throws).
class CommandArgs {
 public:
  using Value = std::variant<std::string, std::optional<std::string>, int64_t, double, bool, Json,
                             std::optional<std::vector<std::string>>, std::optional<Json>>;

  // Reads every argument in order; the first failure is the whole answer.
  static Result<CommandArgs> read(std::string_view command, std::span<const ArgDef> defs, const Json& args);
  // The same, moving JSON-valued arguments out of `args` instead of copying them (large restores).
  static Result<CommandArgs> read(std::string_view command, std::span<const ArgDef> defs, Json&& args);

  const std::string& command() const { return command_; }
  const std::string& text(std::string_view key) const;
  const std::optional<std::string>& opt_text(std::string_view key) const;
  int64_t integer(std::string_view key) const;
  double number(std::string_view key) const;
  bool boolean(std::string_view key) const;
  // JsonValue or JsonList.
  const Json& json(std::string_view key) const;
  const std::optional<std::vector<std::string>>& opt_text_list(std::string_view key) const;
  const std::optional<Json>& opt_object(std::string_view key) const;

 private:
  static Result<CommandArgs> read_from(std::string_view command, std::span<const ArgDef> defs, Json& args, bool take);
  const Value& find(std::string_view key) const;
  std::string command_;
  std::vector<std::pair<std::string, Value>> values_;
};

// "invalid args `key` for command `name`: detail"
std::string argument_error(std::string_view command, std::string_view key, std::string_view detail);
// How the reader names a JSON value in a mismatch, e.g. "integer `3`", "string \"a\"", "null".
std::string describe_json_value(const Json& value);

}  // namespace vesk
