/*
 * Shows that an exception thrown while a lock is held makes every later attempt to take that lock
 * fail with a fixed text. The first test uses a Guarded<PinState> directly, the second goes
 * through the database lock and a command.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "commands/invoke.h"
#include "db/temp_db.h"

namespace vesk {
namespace {

using testing::RegisteredState;

// A holder that fails while holding the lock leaves it unusable; a holder that returns does not.
TEST(StateLocks, FailureWhileHoldingMakesTheLockUnusable) {
  Guarded<PinState> pin{PinState{}};
  {
    // The inner scope releases the lock before the next attempt on the same thread.
    auto held = pin.lock(kPinStateUnavailable);
    ASSERT_TRUE(held.ok());
    held.value()->fail_count = 2;
  }
  EXPECT_TRUE(pin.lock(kPinStateUnavailable).ok());
  try {
    auto held = pin.lock(kPinStateUnavailable);
    held.value()->fail_count = 3;
    throw std::runtime_error("body failed");
  } catch (const std::runtime_error&) {
  }
  auto after = pin.lock(kPinStateUnavailable);
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error(), "PIN state unavailable");
}

TEST(StateLocks, ACommandAfterAFailedHolderAnswersDatabaseUnavailable) {
  RegisteredState s;
  try {
    // `held` is never read; what matters is that it is destroyed while the exception unwinds the
    // block.
    auto held = s.state->lock_db();
    throw std::runtime_error("half-done work");
  } catch (const std::runtime_error&) {
  }
  std::optional<CommandResult> answer;
  ASSERT_TRUE(invoke_handler("log_system_error", Json{{"message", "m"}}, [&](CommandResult r) { answer.emplace(r); }));
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(answer->error(), "Database unavailable");
}

}  // namespace
}  // namespace vesk
