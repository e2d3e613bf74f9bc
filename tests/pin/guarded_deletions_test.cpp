// The PIN-guarded deletions: the five-minute window, the date-range purge, removing a payee.
#include "pin/guarded_deletions.h"

#include <gtest/gtest.h>

#include "db/settings_store.h"
#include "pin/pin_test_support.h"
#include "support/local_zone.h"

namespace vesk {
namespace {

using testing::at_unix;

constexpr double kCreated = 1'714'557'600;  // 2024-05-01 10:00:00 UTC

// Each test gets its own application state with the PIN 123456 set. The helpers take the clock as
// plain seconds, so a test places a deletion relative to kCreated without waiting.
struct DeletionTest : ::testing::Test {
  testing::RegisteredState s;
  int numbers = 1000;
  void SetUp() override {
    // Stored directly in the settings, so no failure counter exists yet when a test begins.
    s.with_db([](Db& db) { ASSERT_TRUE(upsert_setting(db, "master_pin_hash", testing::cheap_phc("123456")).ok()); });
  }
  // created_at is stored just as given, which lets tests try forms with an offset, without one, or
  // unreadable. EXPECT is used because ASSERT cannot leave a function that returns a value.
  std::int64_t add_cheque(const std::string& created_at, const char* date = "2024-05-01") {
    return s.with_db([&](Db& db) {
      const std::string number = std::to_string(++numbers);
      EXPECT_TRUE(db_execute(db,
                             "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at) "
                             "VALUES(?1, 'Nimal', 'BOC', ?2, 10, ?3)",
                             {date, number, created_at})
                      .ok());
      return db.last_insert_rowid();
    });
  }
  std::int64_t count(const char* sql) {
    return s.with_db([&](Db& db) {
      auto stmt = db_prepare(db, sql);
      EXPECT_TRUE(stmt.ok());
      EXPECT_TRUE(stmt.value().step().value());
      return stmt.value().column_int64(0);
    });
  }
  std::string fail_count() {
    return s.with_db([](Db& db) { return read_setting(db, "master_pin_fail_count").value_or("<none>"); });
  }
  static std::string answer(const Result<void>& r) { return r ? "ok" : r.error(); }
  std::string remove(std::int64_t id, const char* pin, double at) {
    return answer(delete_cheque_secure(*s.state, id, pin, at_unix(at)));
  }
};

TEST_F(DeletionTest, TheWindowIsFiveMinutesInclusiveAndJudgedBeforeThePin) {
  // 15:30 at +05:30 is 10:00 UTC, which is kCreated.
  const std::int64_t id = add_cheque("2024-05-01T15:30:00+05:30");
  // One second too late, a clock before the creation time, and far too late; the right and the
  // wrong PIN get the same answer, so it gives nothing away about the PIN.
  for (double after : {301.0, -1.0, 100'000.0}) {
    for (const char* pin : {"123456", "000000"}) {
      EXPECT_EQ(remove(id, pin, kCreated + after), "ERR_DELETE_WINDOW_EXPIRED") << after << " " << pin;
    }
  }
  EXPECT_EQ(fail_count(), "<none>") << "a PIN given outside the window is not counted";
  // 300.9 is still inside while 301.0 is not, so a started second past the five minutes does not
  // count against the user.
  EXPECT_EQ(remove(id, "000000", kCreated + 300.9), "ERR_PIN_INVALID");
  EXPECT_EQ(fail_count(), "1");
  EXPECT_EQ(remove(id, "123456", kCreated + 300.9), "ok");
  EXPECT_EQ(count("SELECT count(*) FROM cheques"), 0);
  EXPECT_EQ(remove(id, "123456", kCreated + 1), "ERR_CHEQUE_NOT_FOUND");
}

TEST_F(DeletionTest, CreationTimesWithoutOffsetAreLocalTime) {
  // Central European rules: UTC+1 in winter, UTC+2 from the last Sunday of March to the last
  // Sunday of October.
  test::LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const std::int64_t summer = add_cheque(" 2024-05-01 12:00:00 ");  // 10:00 UTC
  EXPECT_EQ(remove(summer, "123456", kCreated + 301), "ERR_DELETE_WINDOW_EXPIRED");
  // Read as UTC, 12:00 would lie almost two hours after this clock and be refused, so this passes
  // only for local time.
  EXPECT_EQ(remove(summer, "123456", kCreated + 299), "ok");
  // In the hour the clocks skip or repeat, the reading names no one instant.
  const std::int64_t gap = add_cheque("2024-03-31T02:30:00");
  // This clock is 01:30 UTC, the very instant 02:30 would mean at the winter offset, and it is
  // still refused.
  EXPECT_EQ(remove(gap, "123456", 1711848600), "ERR_DELETE_WINDOW_EXPIRED");
  const std::int64_t overlap = add_cheque("2024-10-27 02:30:00.5");
  // One minute after 02:30 winter time, the second of the two instants the reading could mean.
  EXPECT_EQ(remove(overlap, "123456", 1729992600 + 60), "ERR_DELETE_WINDOW_EXPIRED");
  const std::int64_t garbage = add_cheque("yesterday");
  EXPECT_EQ(remove(garbage, "123456", kCreated), "ERR_DELETE_WINDOW_EXPIRED");
  EXPECT_EQ(fail_count(), "<none>");
}

TEST_F(DeletionTest, DeletingAChequeTakesItsVoucherWithIt) {
  const std::int64_t id = add_cheque("2024-05-01T10:00:00Z");
  const std::int64_t kept = add_cheque("2024-05-01T10:00:00Z");
  s.with_db([&](Db& db) {
    for (std::int64_t v : {id, kept}) {
      ASSERT_TRUE(db_execute(db, "INSERT INTO vouchers(cheque_id, data) VALUES(?1, '{}')", {v}).ok());
    }
  });
  EXPECT_EQ(remove(id, "123456", kCreated + 5), "ok");
  // For one row group_concat gives that id alone. Were both vouchers left, a text such as 1,2
  // would read as 1, not as kept.
  EXPECT_EQ(count("SELECT group_concat(cheque_id) FROM vouchers"), kept);
}

TEST_F(DeletionTest, RangePurgeCountsWhatItDeletedAndLeavesTheRest) {
  for (const char* date : {"2024-04-30", "2024-05-01", "2024-05-15", "2024-05-31", "2024-06-01"}) {
    add_cheque("2024-05-01T10:00:00Z", date);
  }
  auto wrong = delete_cheques_by_range(*s.state, "2024-05-01", "2024-05-31", "999999", at_unix(kCreated));
  EXPECT_EQ(wrong.error(), "ERR_PIN_INVALID");
  auto n = delete_cheques_by_range(*s.state, "2024-05-01", "2024-05-31", "123456", at_unix(kCreated));
  ASSERT_TRUE(n.ok()) << n.error();
  // Both ends of the range belong to it: 1, 15 and 31 May go, 30 April and 1 June stay. The 3 also
  // shows that the call with the wrong PIN deleted nothing.
  EXPECT_EQ(n.value(), 3);
  EXPECT_EQ(count("SELECT count(*) FROM cheques"), 2);
  EXPECT_EQ(fail_count(), "0");
}

TEST_F(DeletionTest, AnEmptyRangeAnswersZeroAndDoesNotVacuum) {
  // Leave free pages behind; a VACUUM would give them back.
  s.with_db([](Db& db) {
    ASSERT_TRUE(db_execute_batch(db, "CREATE TABLE filler(b BLOB); INSERT INTO filler VALUES(zeroblob(200000));"
                                     "DROP TABLE filler;")
                    .ok());
  });
  const std::int64_t free_pages = count("PRAGMA freelist_count");
  ASSERT_GT(free_pages, 0);
  auto n = delete_cheques_by_range(*s.state, "2030-01-01", "2030-12-31", "123456", at_unix(kCreated));
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n.value(), 0);
  EXPECT_EQ(count("PRAGMA freelist_count"), free_pages);

  add_cheque("2024-05-01T10:00:00Z", "2030-02-02");
  EXPECT_EQ(delete_cheques_by_range(*s.state, "2030-01-01", "2030-12-31", "123456", at_unix(kCreated)).value(), 1);
  // A purge that deletes something does vacuum, which empties the free list.
  EXPECT_EQ(count("PRAGMA freelist_count"), 0);
}

TEST_F(DeletionTest, RemovingAPayeeRecordsItAsDeleted) {
  s.with_db([](Db& db) { ASSERT_TRUE(db_execute_batch(db, "INSERT INTO saved_payees(name) VALUES('ACME'), ('Nimal')").ok()); });
  EXPECT_EQ(answer(delete_saved_payee(*s.state, "  ", "123456", at_unix(kCreated))), "ok");
  EXPECT_EQ(count("SELECT count(*) FROM deleted_payees"), 0);
  EXPECT_EQ(answer(delete_saved_payee(*s.state, " acme ", "12345x", at_unix(kCreated))), "ERR_PIN_INVALID");
  EXPECT_EQ(count("SELECT count(*) FROM saved_payees"), 2);
  EXPECT_EQ(answer(delete_saved_payee(*s.state, " acme ", "123456", at_unix(kCreated))), "ok");
  EXPECT_EQ(count("SELECT count(*) FROM saved_payees WHERE name = 'Nimal'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM saved_payees"), 1);
  // The name is recorded trimmed and in the case given, not as saved; COLLATE BINARY makes the
  // comparison exact whatever the column's collation.
  EXPECT_EQ(count("SELECT count(*) FROM deleted_payees WHERE name = 'acme' COLLATE BINARY"), 1);
}

TEST_F(DeletionTest, UnusableLocks) {
  const std::int64_t id = add_cheque("2024-05-01T10:00:00Z");
  s.state->pin_state.mark_unusable();
  EXPECT_EQ(remove(id, "123456", kCreated), "PIN state unavailable");
  EXPECT_EQ(answer(delete_saved_payee(*s.state, "x", "123456", at_unix(kCreated))), "PIN state unavailable");
  s.state->db.mark_unusable();
  // Both states are unusable here and the database is reported, so its lock is judged first, and
  // the odd range and PIN never matter.
  EXPECT_EQ(delete_cheques_by_range(*s.state, "a", "b", "1", at_unix(kCreated)).error(), "Database unavailable");
}

}  // namespace
}  // namespace vesk
