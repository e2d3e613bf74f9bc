/*
 * Turns the JSON arguments of a command into typed values, driven by that command's table of keys
 * and kinds. Reading walks the table in order and stops at the first missing or mismatched value,
 * whose error names the key and the command. Absent optional arguments are stored as empty
 * optionals, so each table key has an entry once reading succeeds. The accessors then look a value
 * up by key and demand the exact stored type; asking for anything else is a programming error and
 * throws.
 */
#include "commands/command_args.h"

#include <limits>
#include <stdexcept>

namespace vesk {

namespace {

using Value = CommandArgs::Value;

std::string mismatch(const Json& found, const char* expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + expected;
}

// A JSON argument taken whole: moved out of the call's arguments when they are ours to take.
Value json_value(const Json& v, Json* movable) { return movable ? Value(std::move(*movable)) : Value(v); }

// Reads one present value; the error is the detail text.
Result<Value> read_value(ArgKind kind, const Json& v, Json* movable) {
  switch (kind) {
    case ArgKind::Text:
      if (!v.is_string()) return make_error(mismatch(v, "a string"));
      return Value(v.get<std::string>());
    case ArgKind::OptText:
      if (v.is_null()) return Value(std::optional<std::string>());
      if (!v.is_string()) return make_error(mismatch(v, "a string or null"));
      return Value(std::optional<std::string>(v.get<std::string>()));
    case ArgKind::Integer:
      // Unsigned values are tested first because is_number_integer is true for them as well, and a
      // plain read as int64_t would turn 9223372036854775808 negative. A float such as 5.0 fails
      // both tests and is refused.
      if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          return make_error("invalid value: integer `" + std::to_string(u) + "`, expected a 64-bit integer");
        }
        return Value(static_cast<int64_t>(u));
      }
      if (v.is_number_integer()) return Value(v.get<int64_t>());
      return make_error(mismatch(v, "a 64-bit integer"));
    case ArgKind::Number:
      // Whole numbers count as numbers too, so 5 reads as 5.0.
      if (!v.is_number()) return make_error(mismatch(v, "a number"));
      return Value(v.get<double>());
    case ArgKind::Boolean:
      if (!v.is_boolean()) return make_error(mismatch(v, "a boolean"));
      return Value(v.get<bool>());
    case ArgKind::JsonValue:
      // Takes JSON of every type, an explicit null included; only a missing key is an error for
      // this kind.
      return json_value(v, movable);
    case ArgKind::JsonList:
      if (!v.is_array()) return make_error(mismatch(v, "a sequence"));
      return json_value(v, movable);
    case ArgKind::OptTextList: {
      if (v.is_null()) return Value(std::optional<std::vector<std::string>>());
      if (!v.is_array()) return make_error(mismatch(v, "a sequence of strings or null"));
      std::vector<std::string> out;
      out.reserve(v.size());
      for (const auto& item : v) {
        // One item that is not a string, null included, fails the whole list, and the error
        // describes that item rather than the list.
        if (!item.is_string()) return make_error(mismatch(item, "a string"));
        out.push_back(item.get<std::string>());
      }
      return Value(std::optional<std::vector<std::string>>(std::move(out)));
    }
    case ArgKind::OptObject:
      if (v.is_null()) return Value(std::optional<Json>());
      if (!v.is_object()) return make_error(mismatch(v, "a map or null"));
      return Value(std::optional<Json>(movable ? std::move(*movable) : v));
  }
  return make_error("unknown argument kind");
}

// The value a missing optional argument reads as; none for required kinds.
std::optional<Value> missing_value(ArgKind kind) {
  switch (kind) {
    case ArgKind::OptText:
      return Value(std::optional<std::string>());
    case ArgKind::OptTextList:
      return Value(std::optional<std::vector<std::string>>());
    case ArgKind::OptObject:
      return Value(std::optional<Json>());
    default:
      return std::nullopt;
  }
}

// Reached only when a body asks for a key or type its table row does not declare, never through
// what the caller sent. Being noreturn, it lets the lookups below end without a return value.
[[noreturn]] void wrong_access(const std::string& command, std::string_view key) {
  throw std::logic_error("command " + command + " has no argument " + std::string(key) + " of that kind");
}

}  // namespace

// Key a of command c, declared as text but sent as 5, gives: invalid args `a` for command `c`:
// invalid type: integer `5`, expected a string.
std::string argument_error(std::string_view command, std::string_view key, std::string_view detail) {
  std::string out = "invalid args `";
  out.append(key).append("` for command `").append(command).append("`: ").append(detail);
  return out;
}

// Scalars are shown with their value, strings quoted and escaped as JSON, but lists and objects
// only by type, so a large argument cannot swell the error text.
std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      return "string " + value.dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

Result<CommandArgs> CommandArgs::read(std::string_view command, std::span<const ArgDef> defs, const Json& args) {
  // Casting const away is sound only because `take` is false: read_from then looks keys up and
  // copies, and leaves the caller's object unchanged.
  return read_from(command, defs, const_cast<Json&>(args), false);
}

Result<CommandArgs> CommandArgs::read(std::string_view command, std::span<const ArgDef> defs, Json&& args) {
  // Large JSON arguments are moved out rather than copied, so the caller must not use `args`
  // afterwards, even when reading fails: earlier keys may already be gone.
  return read_from(command, defs, args, true);
}

Result<CommandArgs> CommandArgs::read_from(std::string_view command, std::span<const ArgDef> defs, Json& args,
                                           bool take) {
  CommandArgs out;
  out.command_ = std::string(command);
  out.values_.reserve(defs.size());
  for (const ArgDef& entry : defs) {
    const std::string key(entry.key);
    Json* present = nullptr;
    // Arguments that are not an object count as having no keys: a command with only optional
    // arguments still succeeds, while a required one reports its key missing. Keys outside the
    // table are ignored.
    if (args.is_object()) {
      auto it = args.find(key);
      if (it != args.end()) present = &*it;
    }
    if (present == nullptr) {
      auto fallback = missing_value(entry.kind);
      if (!fallback) {
        return make_error(
            argument_error(command, entry.key, "command " + std::string(command) + " missing required key " + key));
      }
      out.values_.emplace_back(key, std::move(*fallback));
      continue;
    }
    // A present null is judged by read_value, not by the fallback above, so a required text sent
    // as null reports a type mismatch instead of a missing key.
    auto value = read_value(entry.kind, *present, take ? present : nullptr);
    if (!value) return make_error(argument_error(command, entry.key, value.error()));
    out.values_.emplace_back(key, std::move(value).value());
  }
  return out;
}

const Value& CommandArgs::find(std::string_view key) const {
  for (const auto& [k, v] : values_) {
    if (k == key) return v;
  }
  wrong_access(command_, key);
}

template <class T>
static const T& get_as(const Value& v, const std::string& command, std::string_view key) {
  // The alternative must match exactly: text() on an argument declared optional throws even when a
  // string was sent.
  if (const T* p = std::get_if<T>(&v)) return *p;
  wrong_access(command, key);
}

// This and the other accessors that return references point into the stored values, so the results
// must not outlive this object.
const std::string& CommandArgs::text(std::string_view key) const {
  return get_as<std::string>(find(key), command_, key);
}
const std::optional<std::string>& CommandArgs::opt_text(std::string_view key) const {
  return get_as<std::optional<std::string>>(find(key), command_, key);
}
int64_t CommandArgs::integer(std::string_view key) const { return get_as<int64_t>(find(key), command_, key); }
double CommandArgs::number(std::string_view key) const { return get_as<double>(find(key), command_, key); }
bool CommandArgs::boolean(std::string_view key) const { return get_as<bool>(find(key), command_, key); }
const Json& CommandArgs::json(std::string_view key) const { return get_as<Json>(find(key), command_, key); }
const std::optional<std::vector<std::string>>& CommandArgs::opt_text_list(std::string_view key) const {
  return get_as<std::optional<std::vector<std::string>>>(find(key), command_, key);
}
const std::optional<Json>& CommandArgs::opt_object(std::string_view key) const {
  return get_as<std::optional<Json>>(find(key), command_, key);
}

}  // namespace vesk
