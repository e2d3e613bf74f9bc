#pragma once
// One process-wide instance that start-up (or a test) installs and any thread may read.
#include <memory>
#include <mutex>

namespace vesk {

template <class T>
class SharedSlot {
 public:
  void set(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace vesk
