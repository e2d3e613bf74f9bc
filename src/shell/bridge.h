#pragma once
// The command bridge between the page and the program, free of any web-view API: the invoke
// key, the injected script, the check of every incoming message and the event script.
//
// The path of one call: the page's invoke (bridge_script.js) checks and copies the arguments and
// posts {key, id, command, args}; the shell reads it here, sends receipt_script(id) back at once
// and then answers exactly once: a value as its JSON text (json_text), an error as
// reply_error_text. The web view's reply API takes C strings; JSON text never holds a NUL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace vesk {

// Our own pages are served from this scheme and host only.
inline constexpr const char* kPageScheme = "vesk";
inline constexpr const char* kPageOrigin = "vesk://localhost";
// The name of the script message handler the injected script posts to.
inline constexpr const char* kBridgeHandlerName = "vesk";

struct BridgeMessage {
  std::string command;
  nlohmann::json args;  // always an object
  std::optional<std::int64_t> id;  // the page's number for the call, for the receipt
};

// A fresh key from the OS's secure random source (64 hex digits). Drawn once per start.
std::string draw_invoke_key();

// True for a page URI of our own scheme and host ("vesk://localhost/..."); false for anything else.
bool is_own_page_uri(std::string_view uri);

// Checks the key (constant time) and the shape {key, command, args}. Refusals carry a text for the page.
Result<BridgeMessage> read_bridge_message(const nlohmann::json& message, std::string_view key);

// A JSON text from the page (a message, or arguments sent as text): lone surrogates of the
// page's strings become U+FFFD, and a text nested too deep to use is refused like one that is
// not JSON (a discarded value).
nlohmann::json parse_page_json(std::string_view text);
nlohmann::ordered_json parse_page_json_ordered(std::string_view text);

// Defines window.__VESK_IPC__ {invoke, listen} for the page, carrying `key`.
std::string injected_script(std::string_view key);

// A script that hands `payload` to the page's listeners of `event`.
std::string event_script(std::string_view event, const nlohmann::json& payload);

// A script that tells the page the shell has taken call `id`: from then on it is answered.
std::string receipt_script(std::int64_t id);

// An error as it crosses the reply API: a JSON string literal, which the page's script decodes.
std::string reply_error_text(std::string_view error);

// JSON text of a value; invalid UTF-8 is replaced rather than thrown on.
std::string json_text(const nlohmann::json& value);
// Command replies keep the member order their records give.
std::string json_text(const nlohmann::ordered_json& value);
std::string json_text(const std::string& text);

std::string command_not_found(std::string_view name);

}  // namespace vesk
