#pragma once
// JSON text written straight into a buffer, byte for byte as nlohmann's dump() writes the same
// values with the bridge's settings (compact, UTF-8 kept, bad UTF-8 replaced by U+FFFD): long
// lists are written without building a value tree first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/byte_block.h"

namespace vesk {

// A written JSON text.
using JsonText = ByteBlock;

// Appends values; the caller writes the punctuation ('[', ',', ...) between them.
//
// A record of several values can take its room once: room(n) with n from the bounds below,
// the put_ functions (each returns the end of what it wrote), then commit(end).
class JsonWriter {
 public:
  static constexpr size_t string_room(size_t bytes) { return 6 * bytes + 2; }  // all as \u00XX
  static constexpr size_t kNumberRoom = 32;

  char* room(size_t n) { return out_.room(n); }
  void commit(char* end) { out_.commit(end); }

  static char* put_raw(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }
  static char* put_string(char* p, std::string_view text);
  static char* put_integer(char* p, std::int64_t value);
  static char* put_real(char* p, double value);  // NaN and infinities as null, as dump() writes them
  static char* put_boolean(char* p, bool value) { return value ? put_raw(p, "true") : put_raw(p, "false"); }

  void raw(std::string_view text) { commit(put_raw(room(text.size()), text)); }
  void raw(char c) {
    char* p = room(1);
    *p = c;
    commit(p + 1);
  }
  void string(std::string_view text) { commit(put_string(room(string_room(text.size())), text)); }
  void integer(std::int64_t value) { commit(put_integer(room(kNumberRoom), value)); }
  void real(double value) { commit(put_real(room(kNumberRoom), value)); }
  void boolean(bool value) { commit(put_boolean(room(5), value)); }
  void null() { raw("null"); }

  std::string_view text() const { return out_.view(); }
  // The text written; the writer is empty afterwards.
  JsonText take();

 private:
  JsonText out_;
};

}  // namespace vesk
