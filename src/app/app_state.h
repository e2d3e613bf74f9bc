#pragma once
// The shared back-end state: the working connection and the master-PIN lock-out state, each behind
// its own lock, and the installation identifier. Lock order: db first, then pin_state, and
// pin_state only while db is held.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

struct PinState {
  std::int64_t locked_until = 0;  // Unix seconds; 0 = not locked
  std::uint32_t fail_count = 0;
};

// A value behind a mutex that becomes unusable once a holder leaves by an exception, since the
// value may then be half-changed: every later lock() answers `unavailable_text`.
template <class T>
class Guarded {
 public:
  class Lock {
   public:
    Lock(Lock&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          hold_(std::move(other.hold_)),
          exceptions_at_start_(other.exceptions_at_start_) {}
    Lock& operator=(Lock&&) = delete;
    ~Lock() {
      if (owner_ && std::uncaught_exceptions() > exceptions_at_start_) {
        owner_->poisoned_.store(true, std::memory_order_relaxed);
      }
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Lock(Guarded* owner)
        : owner_(owner), hold_(owner->mutex_), exceptions_at_start_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    std::unique_lock<std::mutex> hold_;
    int exceptions_at_start_;
  };

  Guarded(T value, std::string unavailable_text)
      : value_(std::move(value)), unavailable_text_(std::move(unavailable_text)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  // Blocks until the value is free; an error with the unavailable text once a holder failed.
  Result<Lock> lock() {
    Lock held(this);
    if (poisoned_.load(std::memory_order_relaxed)) {
      held.owner_ = nullptr;
      return make_error(unavailable_text_);
    }
    return Result<Lock>(std::move(held));
  }

  bool unusable() const { return poisoned_.load(std::memory_order_relaxed); }

 private:
  T value_;
  std::string unavailable_text_;
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
};

inline constexpr const char* kDatabaseUnavailable = "Database unavailable";
inline constexpr const char* kPinStateUnavailable = "PIN state unavailable";
inline constexpr const char* kAppStateMissing = "Application state is not available: start-up has not completed";

struct AppState {
  AppState(Db connection, PinState pin, std::string installation_id)
      : db(std::move(connection), kDatabaseUnavailable),
        pin_state(pin, kPinStateUnavailable),
        installation_id(std::move(installation_id)) {}

  Guarded<Db> db;
  Guarded<PinState> pin_state;
  const std::string installation_id;
};

// The one registered state. Registered once by setup; a second registration is refused and
// returns false. Safe to read from any thread once registered.
bool register_app_state(std::unique_ptr<AppState> state);
AppState* registered_app_state();
// The registered state, or the shell-style error that a command without it answers.
Result<AppState*> require_app_state();
// Drops the registered state; the program never does this, tests start each case afresh with it.
void clear_app_state();

}  // namespace vesk
