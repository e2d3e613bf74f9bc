/*
 * Keeps one growing byte buffer whose storage is either a heap block or an anonymous mapping, with
 * mapped_ deciding which calls resize and free it. Growth starts on the heap and moves to pages
 * once the new capacity reaches kMappedFrom; only release() ends the mapped state. Moves hand the
 * storage over and leave the source empty, so one object frees it.
 */
#include "common/byte_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vesk {

namespace {

constexpr size_t kMappedFrom = size_t{1} << 20;
constexpr size_t kPage = 4096;

char* map_pages(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Large pages where the system allows them: a few faults instead of one per 4 KB.
  (void)madvise(p, bytes, MADV_HUGEPAGE);
  return static_cast<char*>(p);
}

}  // namespace

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

ByteBlock::~ByteBlock() { release(); }

void ByteBlock::release() {
  if (mapped_) munmap(data_, capacity_);
  else std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  mapped_ = false;
}

void ByteBlock::grow(size_t n) {
  // Doubling keeps repeated small appends cheap: capacity 4096, size 4000 and n = 200 give 8192. A
  // mapped block already holds at least kMappedFrom bytes, so it never reaches the realloc branch.
  size_t capacity = std::max({capacity_ * 2, size_ + n, size_t{4096}});
  if (capacity < kMappedFrom) {
    void* p = std::realloc(data_, capacity);
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
  } else {
    capacity = (capacity + kPage - 1) / kPage * kPage;
    if (mapped_) {
      void* p = mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
      if (p == MAP_FAILED) throw std::bad_alloc();
      data_ = static_cast<char*>(p);
    } else {
      char* p = map_pages(capacity);
      if (size_ > 0) std::memcpy(p, data_, size_);
      std::free(data_);
      data_ = p;
      mapped_ = true;
    }
  }
  capacity_ = capacity;
}

void ByteBlock::shrink() {
  // An empty block is skipped because realloc to zero bytes may free it. If realloc fails below,
  // the old block and its capacity stay valid.
  if (mapped_ || size_ == 0 || capacity_ - size_ <= 65536) return;
  if (void* p = std::realloc(data_, size_)) {
    data_ = static_cast<char*>(p);
    capacity_ = size_;
  }
}

}  // namespace vesk
