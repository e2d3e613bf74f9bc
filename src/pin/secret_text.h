#pragma once
// A PIN or response code held only as long as it is needed: wiped when dropped, never printed.
#include <sodium.h>

#include <string>
#include <string_view>

namespace vesk {

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view text) : text_(text) {}
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { wipe(); }

  std::string_view view() const { return text_; }
  bool empty() const { return text_.empty(); }
  void push_back(char c) { text_.push_back(c); }
  void reserve(std::size_t n) { text_.reserve(n); }

 private:
  void wipe() {
    // The whole buffer, not only the used part: growth may have left copies behind it.
    if (text_.capacity() > 0) sodium_memzero(text_.data(), text_.capacity());
    text_.clear();
  }
  std::string text_;
};

}  // namespace vesk
