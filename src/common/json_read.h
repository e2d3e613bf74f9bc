#pragma once
// Reading JSON texts that come from the page or from stored settings. The JSON library parses
// without recursion but copies, compares and writes values recursively, so a text nested a few
// ten thousand levels deep would end the program when its value is used: such texts are refused
// before they are parsed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vesk {

// Far deeper than any value of ours; far shallower than what exhausts a thread's stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

// True when no array or object in `text` lies more than `max_depth` levels deep (strings are
// skipped; the text need not be valid JSON).
bool json_depth_within(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

// The parsed value, or none when the text is not JSON or nests too deep.
template <class J>
std::optional<J> parse_json_bounded(std::string_view text, std::size_t max_depth = kMaxJsonDepth) {
  if (!json_depth_within(text, max_depth)) return std::nullopt;
  J parsed = J::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// A large JSON object whose bulk is one array member (a restore's records), parsed with that
// array's elements shared out over a few threads; the same value as a plain parse. None when the
// text is not such an object (or is not JSON): parse it plainly then.
std::optional<nlohmann::ordered_json> parse_object_in_parts(std::string_view text);

// `text` with every \u escape of a lone UTF-16 surrogate (one not part of a high-low pair)
// replaced by \ufffd, and bytes that are not UTF-8 replaced by U+FFFD: a page's string may hold
// lone surrogates, which JSON texts carry as escapes but the JSON library refuses.
std::string mend_json_text(std::string_view text);

}  // namespace vesk
