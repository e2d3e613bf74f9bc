#pragma once
// UTF-8 text helpers shared by the back end.
#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at the start of `text`; 0 when it is not one (or `text` is empty).
std::size_t utf8_sequence_length(std::string_view text);

// Calls `fn(std::string_view)` once per character; a byte that does not start a well-formed
// sequence counts as one character of its own.
template <class Fn>
void for_each_utf8_char(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    std::size_t n = utf8_sequence_length(text);
    if (n == 0) n = 1;
    fn(text.substr(0, n));
    text.remove_prefix(n);
  }
}

// True when every byte belongs to a well-formed UTF-8 sequence.
bool is_utf8(std::string_view bytes);

// `bytes` as valid UTF-8: each ill-formed sequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Removes Unicode white space (the White_Space property) at both ends.
std::string_view trim_unicode(std::string_view text);

// Turns A-Z into a-z and leaves every other byte alone (SQLite's lower() does the same).
std::string ascii_lower(std::string_view text);

// Byte comparison after A-Z folding on both sides.
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace vesk
