/*
 * Checks the program's schema and connection settings on a database opened through open_database.
 * The fixture opens a fresh file and creates the schema before each test, and the tests then
 * insert cheques or query the connection directly. What is at stake is that the schema can be
 * created again over existing data and that it refuses a second live cheque with the same bank and
 * number.
 */
#include "db/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/open_database.h"
#include "support/temp_dir.h"

namespace vesk {
namespace {

class SchemaTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes googletest skip the test body, so the tests can use db_ without
  // checking that it is set.
  void SetUp() override {
    auto opened = open_database(dir_ / "vesk.sqlite");
    ASSERT_TRUE(opened.ok()) << opened.error();
    db_.emplace(std::move(opened.value()));
    auto schema = create_schema(*db_);
    ASSERT_TRUE(schema.ok()) << schema.error();
  }

  // Hands the database error back instead of asserting, because a refused insert is an expected
  // outcome in the uniqueness test.
  Result<void> add_cheque(const std::string& bank, const std::string& number) {
    auto r = db_execute(*db_,
                        "INSERT INTO cheques (issue_date, payee, bank, cheque_no, amount, created_at) "
                        "VALUES ('2025-01-02', 'Alpha', ?1, ?2, 10.0, '2025-01-02T10:00:00+05:30')",
                        {bank, number});
    if (!r) return make_error(r.error());
    return {};
  }

  // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
  test::TempDir dir_;
  std::optional<Db> db_;
};

TEST_F(SchemaTest, ConnectionWaitsThreeSecondsOnABusyFileAndHasNoMutex) {
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_->raw(), "PRAGMA busy_timeout", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 3000);
  sqlite3_finalize(stmt);
  // SQLite returns a null mutex for a connection that was not opened in serialized mode.
  EXPECT_EQ(sqlite3_db_mutex(db_->raw()), nullptr);
}

TEST_F(SchemaTest, RunningItAgainChangesNothing) {
  ASSERT_TRUE(add_cheque("Sampath Bank", "000101").ok());
  auto again = create_schema(*db_);
  ASSERT_TRUE(again.ok()) << again.error();
  // Sets the column to itself just to get the number of rows touched: 1 means the cheque survived
  // the second run.
  auto count = db_execute(*db_, "UPDATE cheques SET is_cancelled = is_cancelled", {});
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(count.value(), 1);
}

TEST_F(SchemaTest, OneLiveNumberPerBankIgnoringCaseAndBlanks) {
  struct Case {
    const char* bank;
    const char* number;
    bool accepted;
  } cases[] = {
      {"Sampath Bank", "000101", true},    {" sampath bank ", "000101 ", false},  // same bank and number once trimmed
                                                                                  // and folded
      {"Commercial Bank", "000101", true},                                        // another bank may use the number
      {"Sampath Bank", "000102", true},    {"Sampath Bank", "N/A", true},  // "n/a" and blank numbers are never unique
      {"Sampath Bank", " n/a ", true},     {"Sampath Bank", "", true},           {"Sampath Bank", "  ", true},
  };
  // Accepted rows stay in the table, so the order of the cases matters: the second is refused only
  // because the first is already stored.
  for (const auto& c : cases) {
    auto r = add_cheque(c.bank, c.number);
    EXPECT_EQ(r.ok(), c.accepted) << "'" << c.bank << "' '" << c.number << "' " << (r.ok() ? "" : r.error());
  }
}

}  // namespace
}  // namespace vesk
