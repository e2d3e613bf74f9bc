#pragma once
// The one shared back-end state: the working connection and the master-PIN lock-out state, each
// behind its own lock (always `db` first, `pin_state` only while `db` is held).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

// A value behind a mutex that becomes unusable when a holder fails (leaves by an exception)
// while holding it, so a half-done change is never seen as sound.
template <class T>
class Guarded {
 public:
  explicit Guarded(T value) : value_(std::move(value)) {}

  class Lock {
   public:
    Lock(Lock&&) noexcept = default;
    ~Lock() {
      if (owner_ != nullptr && lock_.owns_lock() && std::uncaught_exceptions() > exceptions_) {
        owner_->poisoned_ = true;
      }
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Lock(Guarded* owner) : owner_(owner), lock_(owner->mutex_), exceptions_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // Waits for the lock; `unusable_text` is the error when a holder failed.
  Result<Lock> lock(const char* unusable_text) {
    Lock held(this);
    if (poisoned_) return make_error(unusable_text);
    return Result<Lock>(std::move(held));
  }

  // For tests of the unusable-lock answers.
  void mark_unusable() {
    std::lock_guard<std::mutex> g(mutex_);
    poisoned_ = true;
  }

 private:
  std::mutex mutex_;
  T value_;
  bool poisoned_ = false;
};

// Closed while start-up work that must come before every command still runs on its own thread.
class StartupGate {
 public:
  void close() { open_.store(false, std::memory_order_release); }
  void open() {
    {
      std::lock_guard<std::mutex> g(mutex_);
      open_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
  }
  void wait() {
    if (open_.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> g(mutex_);
    changed_.wait(g, [this] { return open_.load(std::memory_order_acquire); });
  }

 private:
  std::atomic<bool> open_{true};
  std::mutex mutex_;
  std::condition_variable changed_;
};

struct PinState {
  int64_t locked_until = 0;  // Unix seconds; 0 = not locked
  uint32_t fail_count = 0;
};

inline constexpr const char* kDatabaseUnavailable = "Database unavailable";
inline constexpr const char* kPinStateUnavailable = "PIN state unavailable";

struct AppState {
  AppState(Db connection, PinState pin, std::string installation_id)
      : db(std::move(connection)), pin_state(pin), installation_id(std::move(installation_id)) {}

  Guarded<Db> db;
  Guarded<PinState> pin_state;
  std::string installation_id;
  // The start-up migrations hold this closed: no command reads or writes the database before them.
  StartupGate migrations;

  Result<Guarded<Db>::Lock> lock_db() {
    migrations.wait();
    return db.lock(kDatabaseUnavailable);
  }
  Result<Guarded<PinState>::Lock> lock_pin_state() { return pin_state.lock(kPinStateUnavailable); }
};

// Registered once by setup; commands look it up. Tests may register a fresh one per test.
void register_app_state(std::shared_ptr<AppState> state);
// The registered state, or null before setup has stored it.
std::shared_ptr<AppState> find_app_state();

}  // namespace vesk
