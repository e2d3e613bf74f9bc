/*
 * Exercises the SQLite wrapper: the cache of prepared statements, parameter and result checks,
 * text collection, conversion helpers and transactions. The cache tests look at SQLite's own list
 * of statements as well as the cache's count, so a statement that was dropped from the cache but
 * not finalized would show. A statement leaves the cache while in use and goes back when its owner
 * is destroyed or overwritten, so the scopes in these tests matter.
 */
#include "db/db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/temp_db.h"

namespace vesk {
namespace {

using testing::TempDb;

// Statements alive on the connection, cached or in use.
int live_statements(const Db& db) {
  int n = 0;
  // Passing null asks for the connection's first statement. Each later call continues from the one
  // before, until null ends the list.
  for (sqlite3_stmt* s = sqlite3_next_stmt(db.raw(), nullptr); s != nullptr; s = sqlite3_next_stmt(db.raw(), s)) ++n;
  return n;
}

// Compares the SQL text SQLite keeps with each statement, so the spelling must be exactly the one
// that was prepared.
bool is_live(const Db& db, const std::string& sql) {
  for (sqlite3_stmt* s = sqlite3_next_stmt(db.raw(), nullptr); s != nullptr; s = sqlite3_next_stmt(db.raw(), s)) {
    if (sql == sqlite3_sql(s)) return true;
  }
  return false;
}

// Each number gives a different text, and so a separate cache entry, and the query returns that
// same number as a check.
std::string numbered_query(int i) { return "SELECT " + std::to_string(i) + " AS n"; }

// The column is read before stmt is destroyed. Its destruction on return hands the statement back
// to the cache, so each call counts as a use for the eviction order.
int64_t run_cached(Db& db, const std::string& sql) {
  auto stmt = db.prepare_cached(sql);
  EXPECT_TRUE(stmt.ok()) << (stmt.ok() ? "" : stmt.error());
  auto row = stmt.value().step();
  EXPECT_TRUE(row.ok() && row.value());
  return stmt.value().column_int64(0);
}

TEST(StatementCache, SeventeenthStatementEvictsTheLeastRecentlyUsed) {
  TempDb t;
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(run_cached(t.db, numbered_query(i)), i);
  EXPECT_EQ(t.db.cached_statement_count(), 16u);
  EXPECT_EQ(live_statements(t.db), 16);

  // Touch 1 so that 2 becomes the least recently used.
  EXPECT_EQ(run_cached(t.db, numbered_query(1)), 1);
  // The order from oldest use is now 2, 3, up to 16, then 1, so the new text pushes out 2.
  EXPECT_EQ(run_cached(t.db, numbered_query(17)), 17);
  EXPECT_EQ(t.db.cached_statement_count(), 16u);
  EXPECT_EQ(live_statements(t.db), 16);
  EXPECT_FALSE(is_live(t.db, numbered_query(2)));
  EXPECT_TRUE(is_live(t.db, numbered_query(1)));
  EXPECT_TRUE(is_live(t.db, numbered_query(17)));

  // The evicted text is prepared again and gives the same answer.
  EXPECT_EQ(run_cached(t.db, numbered_query(2)), 2);
  EXPECT_TRUE(is_live(t.db, numbered_query(2)));
  // Preparing 2 again needed a slot, and 3 had become the oldest.
  EXPECT_FALSE(is_live(t.db, numbered_query(3)));
}

TEST(StatementCache, KeyIgnoresSurroundingWhiteSpaceAndReusesTheStatement) {
  TempDb t;
  EXPECT_EQ(run_cached(t.db, "SELECT 7"), 7);
  // Trimmed text is the key, so this call finds the statement stored by the one before and the
  // count stays at 1.
  EXPECT_EQ(run_cached(t.db, "  SELECT 7\n "), 7);
  EXPECT_EQ(t.db.cached_statement_count(), 1u);
  // A statement in use is not in the cache; a second taker gets its own.
  auto a = t.db.prepare_cached("SELECT 7");
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(t.db.cached_statement_count(), 0u);
  auto b = t.db.prepare_cached("SELECT 7");
  ASSERT_TRUE(b.ok());
  EXPECT_NE(a.value().raw(), b.value().raw());
  // Both handed back: the text keeps one slot, so it cannot crowd out other texts.
  a.value() = Statement();
  // The cache already holds this text, so the second statement is finalized instead of stored,
  // leaving one alive.
  b.value() = Statement();
  EXPECT_EQ(t.db.cached_statement_count(), 1u);
  EXPECT_EQ(live_statements(t.db), 1);
}

TEST(StatementCache, HandedBackStatementIsResetAndUnbound) {
  TempDb t;
  {
    // The inner scope hands the statement back with a value bound and a row pending, the state
    // that must not reach the next taker.
    auto s = t.db.prepare_cached("SELECT ?1");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s.value().bind({"left over"}).ok());
    ASSERT_TRUE(s.value().step().value());
  }
  auto s = t.db.prepare_cached("SELECT ?1");
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.value().step().value());
  // SQLite reads an unbound parameter as NULL, so "left over" here would mean the binding had
  // survived.
  EXPECT_TRUE(s.value().column_is_null(0));
}

TEST(DbExecute, ChangesRowsAndRefusesMisuse) {
  TempDb t;
  auto n = db_execute(t.db, "INSERT INTO settings(key, value) VALUES (?1, ?2)", {"a", "1"});
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n.value(), 1);

  struct Case {
    const char* sql;
    SqlParams params;
    const char* error;
  };
  // The duplicate-key case relies on the row "a" inserted above. The parameter count is checked
  // against what the statement takes, so one value for two places is an error and not a silent
  // NULL.
  const Case cases[] = {
      {"SELECT 1", {}, "the statement returned rows; run it as a query"},
      {"INSERT INTO settings(key, value) VALUES (?1, ?2)",
       {"only one"},
       "wrong number of parameters: got 1, the statement takes 2"},
      {"INSERT INTO settings(key, value) VALUES (?1, ?2)", {"a", "2"}, "UNIQUE constraint failed: settings.key"},
      {"INSERT INTO nowhere VALUES (1)", {}, "no such table: nowhere"},
  };
  for (const auto& c : cases) {
    auto r = db_execute(t.db, c.sql, c.params);
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error(), c.error);
  }
  auto with_param = db_execute_no_params(t.db, "DELETE FROM settings WHERE key = ?1");
  ASSERT_FALSE(with_param.ok());
  EXPECT_EQ(with_param.error(), "wrong number of parameters: got 0, the statement takes 1");
  // Exactly one row is left to delete, which shows that the refused calls neither added nor
  // removed anything.
  EXPECT_EQ(db_execute_no_params(t.db, "DELETE FROM settings").value(), 1);
}

TEST(CollectTextColumn, OneBadRowFailsTheWholeList) {
  TempDb t;
  ASSERT_TRUE(db_execute_batch(t.db, "CREATE TABLE names (n TEXT); INSERT INTO names VALUES ('a'), ('b');").ok());
  {
    auto s = db_prepare(t.db, "SELECT n FROM names ORDER BY rowid");
    auto all = collect_text_column(s.value());
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value(), (std::vector<std::string>{"a", "b"}));
  }
  // The NULL sits between good rows, so a collector that skipped it or stopped there would return
  // a list instead of an error.
  ASSERT_TRUE(db_execute_batch(t.db, "INSERT INTO names VALUES (NULL), ('c');").ok());
  auto s = db_prepare(t.db, "SELECT n FROM names ORDER BY rowid");
  auto bad = collect_text_column(s.value());
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "column 0 has type null, expected text");
}

// With these helpers a caller cannot tell a failure from an absent value or a true zero.
TEST(Converters, FoldFailuresIntoNothing) {
  EXPECT_EQ(row_text_or_none(Result<std::optional<std::string>>(make_error("x"))), std::nullopt);
  EXPECT_EQ(row_text_or_none(std::optional<std::string>("v")), "v");
  EXPECT_EQ(count_or_zero(Result<int64_t>(make_error("x"))), 0);
  EXPECT_EQ(count_or_zero(Result<int64_t>(int64_t{5})), 5);
  EXPECT_EQ(json_or_none("{not json"), std::nullopt);
  EXPECT_EQ(json_or_none("{\"a\":1}").value()["a"], 1);
}

// The first transaction goes out of scope without a commit, so its row must vanish. The second
// commits, and only "kept" remains.
TEST(Transaction, RollsBackUnlessCommitted) {
  TempDb t;
  {
    auto tx = Transaction::begin_deferred(t.db);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(db_execute(t.db, "INSERT INTO settings(key, value) VALUES ('gone', '1')", {}).ok());
  }
  {
    auto tx = Transaction::begin_deferred(t.db);
    ASSERT_TRUE(db_execute(t.db, "INSERT INTO settings(key, value) VALUES ('kept', '1')", {}).ok());
    ASSERT_TRUE(tx.value().commit().ok());
  }
  auto s = db_prepare(t.db, "SELECT key FROM settings ORDER BY key");
  EXPECT_EQ(collect_text_column(s.value()).value(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace vesk
