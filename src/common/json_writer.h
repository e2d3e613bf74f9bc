#pragma once
// JSON text written straight into a string, byte for byte as nlohmann's dump() writes the same
// values with the bridge's settings (compact, UTF-8 kept, bad UTF-8 replaced by U+FFFD): long
// lists are written without building a value tree first.
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Appends values; the caller writes the punctuation ('[', ',', ...) between them.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void raw(std::string_view text) { out_.append(text); }
  void raw(char c) { out_.push_back(c); }
  void string(std::string_view text);
  void integer(std::int64_t value);
  void real(double value);  // NaN and infinities as null, as dump() writes them
  void boolean(bool value) { value ? out_.append("true", 4) : out_.append("false", 5); }
  void null() { out_.append("null", 4); }

 private:
  std::string& out_;
};

}  // namespace vesk
