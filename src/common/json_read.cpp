#include "common/json_read.h"

#include <cstring>
#include <future>
#include <vector>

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

namespace {

// The array member of a top-level object with the longest text: its key's literal, where the
// array opens and closes, and where each element after the first begins (after its comma).
struct ArraySpan {
  std::string_view key;
  std::size_t open = 0, close = 0;
  std::vector<std::size_t> commas;
  std::vector<std::string_view> keys;  // every member name's literal, for a name given twice
};

std::optional<ArraySpan> longest_top_array(std::string_view text) {
  std::size_t depth = 0;
  std::optional<ArraySpan> best;
  std::vector<std::string_view> keys;
  ArraySpan current;
  bool in_array = false;
  std::size_t last_string = 0, last_string_end = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = i++;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i >= text.size()) return std::nullopt;
      last_string = start;
      last_string_end = i + 1;
      if (depth == 1) {
        std::size_t next = i + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\n' || text[next] == '\r' || text[next] == '\t')) ++next;
        if (next < text.size() && text[next] == ':') keys.push_back(text.substr(start, i + 1 - start));
      }
    } else if (c == '[' || c == '{') {
      if (depth == 1 && c == '[') {
        current = ArraySpan{text.substr(last_string, last_string_end - last_string), i, 0, {}};
        in_array = true;
      }
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return std::nullopt;
      --depth;
      if (depth == 1 && in_array && c == ']') {
        current.close = i;
        in_array = false;
        if (!best || current.close - current.open > best->close - best->open) best = std::move(current);
        current = ArraySpan{};
      }
    } else if (c == ',' && depth == 2 && in_array) {
      current.commas.push_back(i + 1);
    }
  }
  if (best) best->keys = std::move(keys);
  return best;
}

std::string key_name(std::string_view literal) {
  if (literal.find('\\') == std::string_view::npos) return std::string(literal.substr(1, literal.size() - 2));
  const auto decoded = nlohmann::json::parse(literal, nullptr, false);
  return decoded.is_string() ? decoded.get<std::string>() : std::string();
}

}  // namespace

std::optional<nlohmann::ordered_json> parse_object_in_parts(std::string_view text) {
  using OJson = nlohmann::ordered_json;
  constexpr std::size_t kWorthIt = 1 << 20;
  constexpr std::size_t kParts = 4;
  const auto span = longest_top_array(text);
  if (!span || span->close - span->open < kWorthIt || span->commas.size() < kParts || span->key.empty()) {
    return std::nullopt;
  }
  const OJson key = OJson::parse(span->key, nullptr, false);
  if (!key.is_string()) return std::nullopt;
  std::size_t named = 0;
  for (std::string_view other : span->keys) named += key_name(other) == key.get_ref<const std::string&>();
  if (named != 1) return std::nullopt;  // which one a plain parse keeps is its own business

  // The rest with the array left empty, and the array's elements in a few runs of whole elements.
  std::string rest;
  rest.reserve(text.size() - (span->close - span->open) + 2);
  rest.append(text.substr(0, span->open + 1)).append(text.substr(span->close));
  std::vector<std::size_t> starts{span->open + 1};
  for (std::size_t k = 1; k < kParts; ++k) starts.push_back(span->commas[span->commas.size() * k / kParts - 1]);
  starts.push_back(span->close + 1);  // one past the last element, as if a comma followed it
  std::vector<std::future<OJson>> parts;
  for (std::size_t k = 0; k < kParts; ++k) {
    const std::string_view part = text.substr(starts[k], starts[k + 1] - 1 - starts[k]);
    parts.push_back(std::async(std::launch::async, [part] {
      std::string wrapped;
      wrapped.reserve(part.size() + 2);
      wrapped.append("[").append(part).append("]");
      return OJson::parse(wrapped, nullptr, false);
    }));
  }
  OJson whole = OJson::parse(rest, nullptr, false);
  std::vector<OJson> parsed;
  for (auto& part : parts) parsed.push_back(part.get());
  if (!whole.is_object()) return std::nullopt;
  const auto at = whole.find(key.get<std::string>());
  // A second member of the same name would have been the one kept: read plainly then.
  if (at == whole.end() || !at->is_array() || !at->empty()) return std::nullopt;
  auto& items = at->get_ref<OJson::array_t&>();
  std::size_t count = 0;
  for (const OJson& part : parsed) {
    if (!part.is_array()) return std::nullopt;
    count += part.size();
  }
  items.reserve(count);
  for (OJson& part : parsed) {
    for (OJson& item : part.get_ref<OJson::array_t&>()) items.push_back(std::move(item));
  }
  return whole;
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
