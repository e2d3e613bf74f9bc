#pragma once
// Bytes written in order into one block. A short block lives on the heap; a long one in pages of
// its own, which grow by remapping: many megabytes are not copied as they grow, and room never
// written costs no memory.
#include <cstddef>
#include <string_view>

namespace vesk {

class ByteBlock {
 public:
  ByteBlock() = default;
  ByteBlock(ByteBlock&& other) noexcept;
  ByteBlock& operator=(ByteBlock&& other) noexcept;
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;
  ~ByteBlock();

  std::string_view view() const { return {data_, size_}; }
  size_t size() const { return size_; }

  // Room for `n` more bytes at the end; commit(end) keeps what was written up to `end`.
  char* room(size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return data_ + size_;
  }
  void commit(char* end) { size_ = static_cast<size_t>(end - data_); }
  // Gives back the room of a heap block that is far larger than its bytes.
  void shrink();

 private:
  void grow(size_t n);
  void release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool mapped_ = false;
};

}  // namespace vesk
