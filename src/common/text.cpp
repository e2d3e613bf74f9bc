#include "common/text.h"

#include <cstdint>

namespace vesk {

namespace {

// Walks the sequence at the start of `s` with the ranges of well-formed UTF-8. Returns how many
// bytes matched; `complete` tells whether they form a whole character, decoded into `cp`.
std::size_t scan(std::string_view s, char32_t& cp, bool& complete) {
  complete = false;
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) {
    cp = lead;
    complete = true;
    return 1;
  }
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  cp = lead & (0x7F >> n);
  std::size_t i = 1;
  for (; i < n && i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) break;
    cp = (cp << 6) | (c & 0x3F);
  }
  complete = i == n;
  return i;
}

std::size_t decode(std::string_view s, char32_t& cp) {
  bool complete;
  const std::size_t n = scan(s, cp, complete);
  return complete ? n : 0;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text) {
  char32_t cp;
  return decode(text, cp);
}

bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = utf8_sequence_length(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    char32_t cp;
    bool complete;
    // An ill-formed sequence is replaced as one unit up to where it stopped being a valid prefix.
    const std::size_t n = scan(bytes, cp, complete);
    if (complete) {
      out.append(bytes.substr(0, n));
    } else {
      out += "\xEF\xBF\xBD";
    }
    bytes.remove_prefix(n);
  }
  return out;
}

std::string_view trim_unicode(std::string_view text) {
  while (!text.empty()) {
    char32_t cp;
    const std::size_t n = decode(text, cp);
    if (n == 0 || !is_white_space(cp)) break;
    text.remove_prefix(n);
  }
  while (!text.empty()) {
    // Step back to the start of the last character.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && is_utf8_continuation(static_cast<unsigned char>(text[start]))) {
      --start;
    }
    char32_t cp;
    const std::size_t n = decode(text.substr(start), cp);
    if (n != text.size() - start || !is_white_space(cp)) break;
    text.remove_suffix(n);
  }
  return text;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

}  // namespace vesk
