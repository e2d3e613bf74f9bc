/*
 * Turns page messages into checked BridgeMessage values and turns answers, events and receipts
 * back into text for the page. The key is compared before the command, id or arguments are looked
 * at. Text that goes into a script passes through json_text first, so quotes and backslashes in it
 * cannot end the literal. No state is kept here; the caller holds the key and passes it in.
 */
#include "shell/bridge.h"

#include <sodium.h>

#include <stdexcept>

#include "bridge_script.h"
#include "common/json_read.h"

namespace vesk {

std::string draw_invoke_key() {
  // sodium_init returns 1 when the library is already set up, so only a negative result is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("the secure random source is not available");
  unsigned char raw[32];
  randombytes_buf(raw, sizeof raw);
  // Two digits a byte and the closing NUL: 32 bytes need 65 characters.
  char hex[sizeof raw * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
  sodium_memzero(raw, sizeof raw);
  return hex;
}

bool is_own_page_uri(std::string_view uri) {
  const std::string origin = kPageOrigin;
  // A uri shorter than the origin gives a shorter substring, which cannot compare equal.
  if (uri.substr(0, origin.size()) != origin) return false;
  // "vesk://localhost.evil/" or "vesk://localhost:8080/" are other origins.
  return uri.size() == origin.size() || uri[origin.size()] == '/';
}

Result<BridgeMessage> read_bridge_message(const nlohmann::json& message, std::string_view key) {
  if (!message.is_object()) return make_error("Invalid message to the program");
  auto k = message.find("key");
  bool key_ok = false;
  if (k != message.end() && k->is_string()) {
    const auto& given = k->get_ref<const std::string&>();
    // The lengths must match first, because sodium_memcmp reads key.size() bytes from both sides.
    // An empty key matches nothing, not even an empty one in the message.
    key_ok = given.size() == key.size() && !key.empty() &&
             sodium_memcmp(given.data(), key.data(), key.size()) == 0;
  }
  if (!key_ok) return make_error("The invoke key of the message is missing or wrong");
  auto c = message.find("command");
  if (c == message.end() || !c->is_string() || c->get_ref<const std::string&>().empty())
    return make_error("Invalid message to the program: no command name");
  BridgeMessage out{c->get<std::string>(), nlohmann::json::object(), std::nullopt};
  // An id that is missing or not an integer does not refuse the call; it just stays empty.
  if (auto id = message.find("id"); id != message.end() && id->is_number_integer()) out.id = id->get<std::int64_t>();
  auto a = message.find("args");
  // Missing or null arguments keep the empty object set above.
  if (a != message.end() && !a->is_null()) {
    if (!a->is_object()) return make_error("Invalid message to the program: the arguments are not an object");
    out.args = *a;
  }
  return out;
}

namespace {

// Mended only when the text does not read as it is: nearly every text needs nothing, and a large
// one is read once.
template <class J>
J parse_mended(std::string_view text) {
  if (!json_depth_within(text)) return J(J::value_t::discarded);
  // The false argument makes a syntax error come back as a discarded value instead of an
  // exception.
  J parsed = J::parse(text, nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  return J::parse(mend_json_text(text), nullptr, false);
}

}  // namespace

nlohmann::json parse_page_json(std::string_view text) { return parse_mended<nlohmann::json>(text); }
nlohmann::ordered_json parse_page_json_ordered(std::string_view text) {
  // The depth is tested here too, since the reader in parts runs ahead of parse_mended. If it
  // yields nothing, the whole text is parsed the ordinary way.
  if (json_depth_within(text)) {
    if (auto parts = parse_object_in_parts(text)) return std::move(*parts);
  }
  return parse_mended<nlohmann::ordered_json>(text);
}

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_text(const std::string& text) { return json_text(nlohmann::json(text)); }

std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string injected_script(std::string_view key) {
  return std::string(kBridgeScript) + "(" + json_text(std::string(key)) + ");\n";
}

std::string event_script(std::string_view event, const nlohmann::json& payload) {
  // The guard makes the script do nothing on a page where the function is not defined.
  return "window.__VESK_EMIT__ && window.__VESK_EMIT__(" + json_text(std::string(event)) + ", " + json_text(payload) +
         ");";
}

std::string receipt_script(std::int64_t id) {
  return "window.__VESK_ACK__ && window.__VESK_ACK__(" + std::to_string(id) + ");";
}

std::string reply_error_text(std::string_view error) { return json_text(std::string(error)); }

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

}  // namespace vesk
