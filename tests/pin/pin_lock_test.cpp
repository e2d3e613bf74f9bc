// The PIN check's failure counting and lock-out, against a fixed clock.
#include "pin/pin_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "pin/pin_hash.h"
#include "pin/pin_test_support.h"

namespace vesk {
namespace {

using testing::cheap_phc;

// Each test gets a new database whose stored PIN is 123456, and a PinState of its own. The lock
// lives both in that state and in the settings rows, so tests look at both.
struct PinLockTest : ::testing::Test {
  testing::TempDb t;
  PinState state;
  void SetUp() override { ASSERT_TRUE(upsert_setting(t.db, "master_pin_hash", cheap_phc("123456")).ok()); }
  std::string check(const char* pin, std::int64_t now) {
    auto r = check_master_pin(t.db, state, pin, now);
    return r ? "ok" : r.error();
  }
  std::string stored(const char* key) { return read_setting(t.db, key).value_or("<none>"); }
};

TEST_F(PinLockTest, FiveWrongLockForFiveMinutesEvenAgainstTheRightPin) {
  const std::int64_t t0 = 1'700'000'000;
  // The fifth failure, at t0 + 4, locks until t0 + 304, and the answer carries the seconds left:
  // 290 at t0 + 14, 1 at t0 + 303. At t0 + 304 itself the lock is over. A blank PIN during the
  // lock gets the lock answer, so the lock is checked before the input, and the last step shows
  // that surrounding spaces are ignored.
  struct Step {
    const char* pin;
    std::int64_t at;
    const char* answer;
  } steps[] = {
      {"111111", t0, "ERR_PIN_INVALID"},          {"111111", t0 + 1, "ERR_PIN_INVALID"},
      {"111111", t0 + 2, "ERR_PIN_INVALID"},      {"111111", t0 + 3, "ERR_PIN_INVALID"},
      {"111111", t0 + 4, "ERR_PIN_LOCKED:300"},   {"123456", t0 + 14, "ERR_PIN_LOCKED:290"},
      {"   ", t0 + 15, "ERR_PIN_LOCKED:289"},     {"123456", t0 + 303, "ERR_PIN_LOCKED:1"},
      {" 123456 ", t0 + 304, "ok"},
  };
  for (const auto& s : steps) EXPECT_EQ(check(s.pin, s.at), s.answer) << s.pin << " at +" << s.at - t0;
  EXPECT_EQ(stored("master_pin_fail_count"), "0");
  EXPECT_EQ(stored("master_pin_locked_until"), "0");
  EXPECT_EQ(state.locked_until, 0);
}

TEST_F(PinLockTest, EachFailureIsWrittenThroughAndASuccessStartsTheCountAgain) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(check("654321", 100 + i), "ERR_PIN_INVALID");
  EXPECT_EQ(stored("master_pin_fail_count"), "4");
  EXPECT_EQ(check("123456", 110), "ok");
  // Without the reset by the success before it, this would be the fifth failure and would lock.
  EXPECT_EQ(check("654321", 111), "ERR_PIN_INVALID");
  EXPECT_EQ(state.fail_count, 1u);
  EXPECT_EQ(stored("master_pin_fail_count"), "1");
  EXPECT_EQ(stored("master_pin_locked_until"), "0");
}

TEST_F(PinLockTest, TheCountAndTheLockAreOneCommit) {
  int commits = 0;
  // The hook counts commits and returns 0, since any other value makes SQLite turn the commit into
  // a rollback.
  sqlite3_commit_hook(
      t.db.raw(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(check("654321", 100 + i), "ERR_PIN_INVALID");
  // The four earlier failures commit too, so the counter is cleared to measure the fifth alone.
  commits = 0;
  EXPECT_EQ(check("654321", 104), "ERR_PIN_LOCKED:300");
  EXPECT_EQ(commits, 1) << "a kill between two commits would leave the count reset and no lock";
  EXPECT_EQ(stored("master_pin_fail_count"), "0");
  EXPECT_EQ(stored("master_pin_locked_until"), "404");
  // Inside a caller's transaction the writes are that transaction's.
  ASSERT_TRUE(db_execute_batch(t.db, "BEGIN").ok());
  // If this call committed on its own, the rollback could not undo it and the count would no
  // longer read 0.
  persist_pin_state(7, 3, t.db);
  ASSERT_TRUE(db_execute_batch(t.db, "ROLLBACK").ok());
  EXPECT_EQ(stored("master_pin_fail_count"), "0");
  // The hook points at a local variable, while the database belongs to the fixture and outlives
  // it.
  sqlite3_commit_hook(t.db.raw(), nullptr, nullptr);
}

TEST_F(PinLockTest, BlankAndUnsetAreNotCounted) {
  // The last entry is a Unicode em space, so blank covers more than ASCII whitespace.
  for (const char* blank : {"", "  ", "\t\n", "\xE2\x80\x83"}) EXPECT_EQ(check(blank, 5), "ERR_PIN_REQUIRED");
  EXPECT_EQ(state.fail_count, 0u);
  ASSERT_TRUE(upsert_setting(t.db, "master_pin_hash", "   ").ok());
  EXPECT_EQ(check("123456", 6), "ERR_PIN_NOT_SET");
  ASSERT_TRUE(delete_setting(t.db, "master_pin_hash").ok());
  EXPECT_EQ(check("123456", 7), "ERR_PIN_NOT_SET");
  EXPECT_EQ(state.fail_count, 0u);
  // The row is missing, not zero: these answers write nothing.
  EXPECT_EQ(stored("master_pin_fail_count"), "<none>");
}

TEST_F(PinLockTest, AnUnusableStoredHashCountsAsAFailure) {
  ASSERT_TRUE(upsert_setting(t.db, "master_pin_hash", "$argon2id$v=19$garbage").ok());
  // The PIN is the right one, yet a hash that cannot be read must refuse it and still count
  // towards the lock.
  EXPECT_EQ(check("123456", 1), "ERR_PIN_INVALID");
  EXPECT_EQ(state.fail_count, 1u);
}

TEST_F(PinLockTest, AllThreeArgon2VariantsVerify) {
  for (argon2_type type : {Argon2_d, Argon2_i, Argon2_id}) {
    ASSERT_TRUE(upsert_setting(t.db, "master_pin_hash", cheap_phc("24682468", type)).ok());
    EXPECT_EQ(check("24682468", 1), "ok") << type;
    // The success that follows clears this failure, so the three rounds never add up to a lock.
    EXPECT_EQ(check("24682469", 1), "ERR_PIN_INVALID") << type;
    EXPECT_EQ(check("24682468", 1), "ok") << type;
  }
}

TEST_F(PinLockTest, ALockFurtherAheadThanOneLockOutIsPulledBack) {
  // This lock ends 10,000 seconds ahead, but a lock lasts at most 300, so it is cut to 1,000 + 300
  // = 1,300 in memory and in the database. At 1,100 that leaves 200.
  state.locked_until = 1'000 + 10'000;
  EXPECT_EQ(pin_lock_remaining(state, t.db, 1'000), 300);
  EXPECT_EQ(state.locked_until, 1'300);
  EXPECT_EQ(stored("master_pin_locked_until"), "1300");
  EXPECT_EQ(check("123456", 1'100), "ERR_PIN_LOCKED:200");
}

TEST_F(PinLockTest, TimesBeforeNineteenSeventyStaySigned) {
  // The lock ends at -86,400 + 300 = -86,100. A negative end time must still count as a lock, and
  // an unsigned conversion would turn it into a huge one.
  const std::int64_t t0 = -86'400;  // 1969-12-31
  for (int i = 0; i < 4; ++i) EXPECT_EQ(check("000000", t0), "ERR_PIN_INVALID");
  EXPECT_EQ(check("000000", t0), "ERR_PIN_LOCKED:300");
  EXPECT_EQ(stored("master_pin_locked_until"), "-86100");
  EXPECT_EQ(check("123456", t0 + 299), "ERR_PIN_LOCKED:1");
  EXPECT_EQ(check("123456", t0 + 300), "ok");
}

TEST_F(PinLockTest, AnAbsurdStoredCountLocksInsteadOfWrapping) {
  // This is the largest 32-bit unsigned value; adding one would wrap to 0 and look like a first
  // failure.
  state.fail_count = 4'294'967'295u;
  EXPECT_EQ(check("999999", 50), "ERR_PIN_LOCKED:300");
}

TEST(PinLock, WallClockSecondsFloorBeforeTheEpoch) {
  // Truncation towards zero would give 0 here; flooring gives -1.
  EXPECT_EQ(unix_seconds(testing::at_unix(-0.5)), -1);
  EXPECT_EQ(unix_seconds(testing::at_unix(1.9)), 1);
}

TEST(SetPinHash, StoresTheHashAndDropsTheLegacyKeysOnly) {
  testing::TempDb t;
  // The failure count is stored beside the legacy keys to show that its similar name does not get
  // it deleted.
  for (const char* key : {"master_pin_legacy", "master_pin", "master_admin_pin", "master_pin_fail_count"}) {
    ASSERT_TRUE(upsert_setting(t.db, key, "1").ok());
  }
  ASSERT_TRUE(set_pin_hash(t.db, "135790").ok());
  const auto phc = read_setting(t.db, "master_pin_hash");
  ASSERT_TRUE(phc);
  EXPECT_TRUE(verify_pin_hash(*phc, "135790"));
  for (const char* key : {"master_pin_legacy", "master_pin", "master_admin_pin"}) {
    EXPECT_EQ(read_setting(t.db, key), std::nullopt) << key;
  }
  EXPECT_EQ(read_setting(t.db, "master_pin_fail_count"), "1");
}

}  // namespace
}  // namespace vesk
