#include "common/json_read.h"

#include <cstring>

#include "common/text.h"

namespace vesk {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at `at`, or -1.
int escape_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int v = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int h = hex_value(text[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

bool is_high(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool json_depth_within(std::string_view text, std::size_t max_depth) {
  std::size_t depth = 0;
  bool in_string = false;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (in_string) {
      // Long strings are most of a large text: jump to the next quote or backslash.
      const char* q = p;
      while (q < end && *q != '"' && *q != '\\') ++q;
      if (q >= end) break;
      if (*q == '\\') {
        p = q + 2;
        continue;
      }
      in_string = false;
      p = q + 1;
      continue;
    }
    const char c = *p++;
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::string mend_json_text(std::string_view text) {
  std::string out;
  std::size_t copied = 0;  // text[0, copied) is in `out` already
  std::size_t at = 0;
  while (true) {
    const void* found = at < text.size() ? std::memchr(text.data() + at, '\\', text.size() - at) : nullptr;
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    const int unit = escape_unit(text, at);
    if (unit < 0) {
      at += 2;  // any other escape, "\\" included, is two characters
      continue;
    }
    if (is_high(unit) && is_low(escape_unit(text, at + 6))) {
      at += 12;
      continue;
    }
    if (is_high(unit) || is_low(unit)) {
      out.append(text.substr(copied, at - copied));
      out.append("\\ufffd");
      copied = at + 6;
    }
    at += 6;
  }
  if (copied == 0) return is_utf8(text) ? std::string(text) : utf8_lossy(text);
  out.append(text.substr(copied));
  return is_utf8(out) ? out : utf8_lossy(out);
}

}  // namespace vesk
