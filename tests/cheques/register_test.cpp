// The register on real SQLite files with the program's own schema.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cheques/cheque_dates.h"
#include "cheques/register.h"
#include "db/db.h"
#include "db/temp_db.h"
#include "shell/bridge.h"

namespace vesk {
namespace {

// Gives each test its own temporary database, because GoogleTest builds a new fixture object per
// test; ids therefore start from 1 every time. Rows get in by two routes: save goes through the
// register's validation, while raw_insert writes SQL directly for contents validation would
// refuse. Tests that need NULLs or wrong types call use_loose_table before raw_insert.
class RegisterTest : public ::testing::Test {
 protected:
  Db& db() { return temp_.db; }

  // Validates first and inserts only what passed, so the returned error is either the validation
  // text or the insert's own. The fixed creation time makes rows tie on it unless a test passes
  // another.
  Result<void> save(const std::string& bank, const std::string& no, double amount = 100,
                    const std::string& payee = "Payee", const std::string& date = "2025-01-15",
                    const std::string& created_at = "2025-01-15T10:00:00+05:30") {
    auto c = check_new_cheque(date, payee, bank, no, amount);
    if (!c) return make_error(c.error());
    return insert_cheque(db(), c.value(), created_at);
  }

  // A row as an older version stored it, bypassing the NOT NULL of today's table.
  void raw_insert(const std::string& values) {
    char* err = nullptr;
    // Takes one or more parenthesised rows in exactly this column order, so a single call can
    // insert several.
    std::string sql = "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, "
                      "is_cancelled) VALUES " + values;
    // A failed assertion here marks the test as failed but returns only from this helper; the test
    // itself runs on.
    ASSERT_EQ(sqlite3_exec(db().raw(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  }

  // An old-style table without NOT NULL constraints (older versions created it that way).
  void use_loose_table() {
    // Cached statements were prepared against the table that is about to be dropped, so they are
    // let go first.
    db().clear_statement_cache();
    // Dropping the table takes its indexes and rows with it. Only the creation time index is made
    // again, so the rule on repeated numbers doesn't hold in this table, and ids used before are
    // free again.
    ASSERT_EQ(sqlite3_exec(db().raw(),
                           "DROP TABLE cheques; CREATE TABLE cheques (id INTEGER PRIMARY KEY, issue_date TEXT, "
                           "payee TEXT, bank TEXT, cheque_no TEXT, amount REAL, created_at TEXT, "
                           "is_cancelled BOOLEAN NOT NULL DEFAULT 0);"
                           "CREATE INDEX idx_cheques_created_at ON cheques(created_at);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }

  // Reduces a list to its ids in order, which checks selection and sorting together. A failed
  // query is recorded as a test failure and yields an empty list, so the caller needs no check of
  // its own.
  std::vector<int64_t> ids(const Result<std::vector<ChequeRow>>& rows) {
    std::vector<int64_t> out;
    if (!rows) {
      ADD_FAILURE() << rows.error();
      return out;
    }
    for (const auto& r : rows.value()) out.push_back(r.id);
    return out;
  }

  testing::TempDb temp_;
};

TEST_F(RegisterTest, ValidationTextsComeInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string bank, payee, no;
    double amount;
    const char* error;
  };
  // Each group of rows passes one more check than the one before. The first row is wrong in every
  // field and still reports only the bank, which fixes the order as bank, payee, number, amount.
  // U+2003 alone counts as a blank number. Infinity is above zero yet refused, so an amount has to
  // be finite too.
  for (const auto& c : std::vector<Case>{
           {" \t", "", "", 0, "Bank selection is required."},
           {"  BOC  ", " ", "", 0, "Payee name is required."},
           {"BOC", "\u00a0Sam\u3000", "\u2003", 0, "Cheque number is required."},
           {"BOC", "Sam", "000123", 0, "A valid positive amount is required."},
           {"BOC", "Sam", "000123", -0.0, "A valid positive amount is required."},
           {"BOC", "Sam", "000123", -5, "A valid positive amount is required."},
           {"BOC", "Sam", "000123", nan, "A valid positive amount is required."},
           {"BOC", "Sam", "000123", inf, "A valid positive amount is required."},
       }) {
    // The date is just "x" and never causes an error: new cheques are accepted with any date text.
    auto r = check_new_cheque("x", c.payee, c.bank, c.no, c.amount);
    ASSERT_FALSE(r.ok()) << c.bank << "/" << c.payee << "/" << c.no << "/" << c.amount;
    EXPECT_EQ(r.error(), c.error) << c.bank << "/" << c.payee << "/" << c.no << "/" << c.amount;
  }
}

TEST_F(RegisterTest, SavedChequeIsTrimmedAndTheIssueDateKeptAsSent) {
  // Blanks surround every text, including the no-break space U+00A0 and the en space U+2002. Bank,
  // number and payee lose them; the date keeps its own.
  ASSERT_TRUE(save("\u00a0 BOC \n", " 000123\t", 0.01, "\u2002Sam Perera ", " not a date ",
                   "2025-01-15T10:00:00+05:30")
                  .ok());
  auto rows = query_cheques_range(db(), std::nullopt, std::nullopt);
  ASSERT_TRUE(rows.ok()) << rows.error();
  ASSERT_EQ(rows.value().size(), 1u);
  const ChequeRow& r = rows.value()[0];
  EXPECT_EQ(r.bank, "BOC");
  EXPECT_EQ(r.cheque_no, "000123");
  EXPECT_EQ(r.payee, "Sam Perera");
  EXPECT_EQ(r.date, " not a date ");
  EXPECT_DOUBLE_EQ(r.amount, 0.01);
  EXPECT_FALSE(r.is_cancelled);
  EXPECT_EQ(r.created_at, "2025-01-15T10:00:00+05:30");
  // Pins the member names and their order as well as the values: the row's cheque_no leaves as
  // chequeNo, and the date keeps its blanks.
  EXPECT_EQ(cheque_row_json(r).dump(),
            R"({"id":1,"date":" not a date ","payee":"Sam Perera","bank":"BOC","chequeNo":"000123",)"
            R"("amount":0.01,"isCancelled":false,"createdAt":"2025-01-15T10:00:00+05:30"})");
}

TEST_F(RegisterTest, ANumberIsPrintedOnceForABankWhateverItsCaseBlanksOrCancellation) {
  ASSERT_TRUE(save("Sampath Bank", "AB100").ok());
  // Both the bank and the number match whatever their case and outer blanks. The message repeats
  // them as typed this time, trimmed only: "ab100" and "sampath BANK".
  auto again = save("  sampath BANK ", " ab100 ");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "This cheque number (ab100) has already been printed for sampath BANK.");

  // Cancelling does not free the number.
  ASSERT_TRUE(update_cheque_status(db(), 1, true).ok());
  auto after_cancel = save("Sampath Bank", "AB100");
  ASSERT_FALSE(after_cancel.ok());
  EXPECT_EQ(after_cancel.error(), "This cheque number (AB100) has already been printed for Sampath Bank.");

  // The same number at another bank is a different cheque.
  EXPECT_TRUE(save("HNB", "AB100").ok());
  auto count = get_cheque_count(db());
  ASSERT_TRUE(count.ok());
  // AB100 at Sampath Bank and AB100 at HNB; the two refused saves added nothing.
  EXPECT_EQ(count.value(), 2);
}

TEST_F(RegisterTest, NumbersNAAndBlankNeverClash) {
  // Three rounds of two saves give six rows for one bank, all under what is the same number once
  // case is ignored.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(save("BOC", "N/A").ok());
    EXPECT_TRUE(save("BOC", "n/a").ok());
  }
  // A blank number never passes validation, but older rows may hold one.
  raw_insert("(100, '2025-01-01', 'P', 'BOC', '', 1, '2025-01-01T00:00:00+05:30', 0),"
             "(101, '2025-01-01', 'P', 'BOC', '', 1, '2025-01-01T00:00:00+05:30', 0)");
  // Six saved rows plus the two raw ones. The raw rows share an empty number at one bank, so the
  // table itself accepts that repetition too, not just the validation.
  EXPECT_EQ(get_cheque_count(db()).value(), 8);
}

TEST_F(RegisterTest, FindChequeNoFindsTheNewestLiveChequeOnly) {
  // The three saves get ids 1, 2 and 3, which the checks below rely on.
  ASSERT_TRUE(save("BOC", "N/A", 1).ok());
  ASSERT_TRUE(save("BOC", "N/A", 2).ok());
  ASSERT_TRUE(save("Commercial Bank", "000777", 3).ok());

  auto hit = find_cheque_no(db(), " commercial bank", "000777 ");
  ASSERT_TRUE(hit.ok()) << hit.error();
  ASSERT_TRUE(hit.value().has_value());
  EXPECT_EQ(hit.value()->id, 3);

  // Two live cheques match, and their creation times are equal, so the higher id decides.
  auto na = find_cheque_no(db(), "BOC", "n/a");
  ASSERT_TRUE(na.ok());
  ASSERT_TRUE(na.value().has_value());
  EXPECT_EQ(na.value()->id, 2);

  ASSERT_TRUE(update_cheque_status(db(), 3, true).ok());
  // A cancelled cheque leaves the search with an empty value inside a successful result; callers
  // must tell that apart from a failure.
  auto cancelled = find_cheque_no(db(), "Commercial Bank", "000777");
  ASSERT_TRUE(cancelled.ok());
  EXPECT_FALSE(cancelled.value().has_value());

  // Un-cancelling brings it back; an unknown id is not an error.
  ASSERT_TRUE(update_cheque_status(db(), 3, false).ok());
  EXPECT_TRUE(find_cheque_no(db(), "Commercial Bank", "000777").value().has_value());
  // The update simply matches no row, and that counts as success.
  EXPECT_TRUE(update_cheque_status(db(), 9999, true).ok());
}

TEST_F(RegisterTest, FindChequeNoUsesTheNumberIndexWhereItHoldsTheNumber) {
  // Collects SQLite's description of how it would run the search for a given number. Column 3 of
  // EXPLAIN QUERY PLAN holds the readable detail, where the name of a used index appears.
  const auto plan = [&](const std::string& number) {
    auto s = db_prepare(db(), "EXPLAIN QUERY PLAN " + find_cheque_no_sql(number));
    std::string all;
    while (s.value().step().value()) all += s.value().column_text(3).value() + "\n";
    return all;
  };
  // "N/A1" only begins like the placeholder, so it is an ordinary number and has to be looked up
  // through the index.
  for (const char* number : {"000777", " 7 ", "\t7", "N/A1"})
    EXPECT_NE(plan(number).find("ux_cheques_bank_number"), std::string::npos) << number;
  // Blank and N/A numbers may repeat and are not in the unique index, so a search that went
  // through it would miss them.
  for (const char* number : {"n/a", " N/A ", "", "   "})
    EXPECT_EQ(plan(number).find("ux_cheques_bank_number"), std::string::npos) << number;

  // Same answers as a scan of the whole table, for numbers in the index and outside it.
  raw_insert("(1, '2025-01-01', 'P', 'BOC', ' n/a ', 1, 'c', 0), (2, '2025-01-01', 'P', 'BOC', '', 1, 'c', 0),"
             "(3, '2025-01-01', 'P', 'boc ', '\t7', 1, 'c', 0), (4, '2025-01-01', 'P', 'BOC', ' 7', 1, 'c', 0)");
  // Returns 0 for no match, a value none of the ids above has.
  const auto found = [&](const char* number) {
    auto r = find_cheque_no(db(), "BOC", number);
    return r.value() ? r.value()->id : 0;
  };
  EXPECT_EQ(found("N/A"), 1);
  EXPECT_EQ(found("  "), 2);
  // Search ignores outer spaces but not tabs: "\t7" finds row 3 and not the newer row 4, while "7
  // " finds row 4, stored as " 7".
  EXPECT_EQ(found("\t7"), 3);
  EXPECT_EQ(found("7 "), 4);
  EXPECT_EQ(found("8"), 0);
}

TEST_F(RegisterTest, ParseDateArgChecksTheShapeOnly) {
  struct Case {
    std::optional<std::string> in;
    std::optional<std::string> value;
    const char* error;
  };
  // An absent or blank argument means no bound and is not an error. Otherwise outer blanks go and
  // the rest must be four, two and two ASCII digits with dashes, so 2025-02-31 passes and
  // Devanagari digits do not. The error quotes the trimmed text.
  for (const auto& c : std::vector<Case>{
           {std::nullopt, std::nullopt, nullptr},
           {" \u3000 ", std::nullopt, nullptr},
           {" 2025-02-31\n", "2025-02-31", nullptr},
           {"0000-00-00", "0000-00-00", nullptr},
           {"2025-1-05", std::nullopt, "Invalid date: 2025-1-05"},
           {" 2025/01/05 ", std::nullopt, "Invalid date: 2025/01/05"},
           {"2025-01-05T00", std::nullopt, "Invalid date: 2025-01-05T00"},
           {"२०२५-०१-०५", std::nullopt, "Invalid date: २०२५-०१-०५"},
       }) {
    auto r = parse_date_arg(c.in);
    if (c.error) {
      // Reading the optional is allowed here, because every case that expects an error has an
      // input.
      ASSERT_FALSE(r.ok()) << *c.in;
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << r.error();
      EXPECT_EQ(r.value(), c.value);
    }
  }
}

TEST_F(RegisterTest, ParseIsoDateNeedsARealDate) {
  // Century years are leap only when 400 divides them: 2000 has a 29 February and 1900 does not.
  EXPECT_TRUE(parse_iso_date("2024-02-29").has_value());
  EXPECT_TRUE(parse_iso_date("2000-02-29").has_value());
  // Unlike parse_date_arg, this one looks the day up in its month. The dashes are required, and
  // nothing may follow the date.
  for (const char* bad : {"2025-02-29", "1900-02-29", "2025-02-31", "2025-13-01", "2025-00-10", "0000-00-00",
                          "9999-99-99", "2025-04-31", "20250101", "2025-01-01x", ""})
    EXPECT_FALSE(parse_iso_date(bad).has_value()) << bad;
}

TEST_F(RegisterTest, RangeTableUsesTheIndexOnlyForShortClosedRanges) {
  struct Case {
    const char *lo, *hi, *table;
  };
  // The result is the table as it stands in a FROM clause; NOT INDEXED forbids SQLite to use an
  // index there. From 1 January 2025 it is 90 days to 1 April, so 3 April is the 92nd, the last
  // that keeps the index. Where either end isn't a real date there is no span to count, and the
  // whole table is read.
  for (const auto& c : std::vector<Case>{
           {"2025-01-01", "2025-01-31", "cheques"},
           {"2025-01-01", "2025-04-03", "cheques"},              // 92 days
           {"2025-01-01", "2025-04-04", "cheques NOT INDEXED"},  // 93 days
           {"2025-01-01", "2025-04-06", "cheques NOT INDEXED"},  // 95 days
           {"2025-03-01", "2025-01-01", "cheques"},              // backwards: negative span
           {"0000-00-00", "2025-01-31", "cheques NOT INDEXED"},
           {"2025-01-01", "9999-99-99", "cheques NOT INDEXED"},
           {"2025-02-01", "2025-02-31", "cheques NOT INDEXED"},
       })
    EXPECT_EQ(cheques_range_table(c.lo, c.hi), c.table) << c.lo << " .. " << c.hi;
}

TEST_F(RegisterTest, RangeCoversWholeDaysAndFallsBackToIssueDateForOldRows) {
  use_loose_table();
  // The creation time decides wherever there is one: row 1 has an issue date in January but was
  // created in December, so it is out. Rows 5 to 7 have a NULL or empty creation time and go by
  // issue date, which lets 5 and 6 in and keeps 7 out.
  raw_insert(
      "(1, '2025-01-31', 'A', 'BOC', '1', 1, '2024-12-31T23:59:59+05:30', 0),"  // before the range
      "(2, '2025-01-01', 'A', 'BOC', '2', 1, '2025-01-01T00:00:00+05:30', 0),"
      "(3, '2025-01-31', 'A', 'BOC', '3', 1, '2025-01-31T23:59:00.5+05:30', 1),"  // a minute to midnight
      "(4, '2025-01-31', 'A', 'BOC', '4', 1, '2025-02-01T00:00:00+05:30', 0),"    // after
      "(5, '2025-01-10', 'A', 'BOC', '5', 1, NULL, 0),"                          // old rows: by issue date
      "(6, '2025-01-31', 'A', 'BOC', '6', 1, '', 0),"
      "(7, '2025-02-01', 'A', 'BOC', '7', 1, NULL, 0)");

  auto january = query_cheques_range(db(), "2025-01-01", "2025-01-31");
  // The order is by falling id, not by date: row 5, dated 10 January, stands before row 3, created
  // on the 31st. Row 3 also shows that the last day counts up to midnight.
  EXPECT_EQ(ids(january), (std::vector<int64_t>{6, 5, 3, 2}));
  ASSERT_TRUE(january.ok());
  // Index 1 is row 5, whose NULL creation time is read as an empty text instead of failing the
  // row.
  EXPECT_EQ(january.value()[1].created_at, "");
  // Index 2 is row 3; a range keeps cancelled cheques and only flags them.
  EXPECT_TRUE(january.value()[2].is_cancelled);

  // 93 and 92 day spans choose different plans but the same rows.
  ASSERT_EQ(cheques_range_table("2024-10-30", "2025-01-31"), "cheques NOT INDEXED");
  ASSERT_EQ(cheques_range_table("2024-10-31", "2025-01-31"), "cheques");
  // Only the starting day differs, and no row falls on it, so any difference would come from the
  // choice of plan.
  EXPECT_EQ(ids(query_cheques_range(db(), "2024-10-30", "2025-01-31")),
            ids(query_cheques_range(db(), "2024-10-31", "2025-01-31")));
  EXPECT_EQ(ids(query_cheques_range(db(), "2024-10-31", "2025-01-31")),
            (std::vector<int64_t>{6, 5, 3, 2, 1}));

  // A single bound works by itself and includes its own day: row 2 was created at the first moment
  // of 1 January. Row 5, dated the 10th, stays out.
  EXPECT_EQ(ids(query_cheques_range(db(), std::nullopt, "2025-01-01")), (std::vector<int64_t>{2, 1}));
  // Row 4 is in by its creation time at midnight, and row 7 by its issue date on the same day.
  EXPECT_EQ(ids(query_cheques_range(db(), "2025-02-01", std::nullopt)), (std::vector<int64_t>{7, 4}));
  EXPECT_EQ(ids(query_cheques_range(db(), std::nullopt, std::nullopt)),
            (std::vector<int64_t>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(RegisterTest, ARowThatCannotBeReadFailsTheWholeList) {
  use_loose_table();
  // Row 1 is sound, yet it is not returned alone: one NULL payee fails the whole query, so a
  // caller never gets a shortened list.
  raw_insert("(1, '2025-01-01', 'A', 'BOC', '1', 1, '2025-01-01T00:00:00+05:30', 0),"
             "(2, '2025-01-01', NULL, 'BOC', '2', 1, '2025-01-01T00:00:00+05:30', 0)");
  auto rows = query_cheques_range(db(), std::nullopt, std::nullopt);
  ASSERT_FALSE(rows.ok());
  EXPECT_NE(rows.error().find("2"), std::string::npos) << rows.error();  // names column 2 (payee)
  auto stats = get_payee_bank_stats(db());
  EXPECT_FALSE(stats.ok());

  // Building the table again removes the two rows above, so id 1 can be used once more and the bad
  // amount is the only cause left.
  use_loose_table();
  // SQLite can't turn 'abc' into a number, so the REAL column keeps it as text, and reading it as
  // an amount fails.
  raw_insert("(1, '2025-01-01', 'A', 'BOC', '1', 'abc', '2025-01-01T00:00:00+05:30', 0)");
  EXPECT_FALSE(query_cheques_range(db(), std::nullopt, std::nullopt).ok());
}

// Rows of any content as the bytes SQLite holds; a null text pointer stores NULL.
struct AwkwardRow {
  std::int64_t id;
  const char* date;
  // Payee and bank are strings with a length because they may hold a zero byte or broken UTF-8;
  // the plain pointers end at their first zero byte.
  std::string payee;
  std::string bank;
  const char* no;
  double amount;
  const char* created_at;
  int is_cancelled;
};

TEST_F(RegisterTest, ListTextsAreTheBridgeTextsOfTheirTreesForAwkwardRows) {
  use_loose_table();
  // Between them the rows hold characters JSON must escape, bytes that are not valid UTF-8, an
  // encoded surrogate, a joiner with a four-byte character, a zero byte, empty texts, and amounts
  // from 0.01 to 1e21. The length 8 on row 5 is needed, or its payee would stop after "nul".
  const std::vector<AwkwardRow> rows = {
      {1, "2025-01-10", "say \"hi\" \\ there", "BOC", "000001", 1500.5, "2025-01-10T09:00:00+05:30", 0},
      {2, "2025-01-10", "tab\tnew\nline\r\x01\x1f\x7f", "HNB", "000002", 0.01, nullptr, 0},
      {3, "2025-01-11", "bad \xFF utf \xC3 8 \xE0\xA4", "Bank \xED\xA0\x80", "n/a", 123456789012.34, "", 1},
      {4, "2025-01-11", "\u0DC1\u0DCA\u200D \xF0\x9F\x92\xB0", "Sampath", "AB/7", 1e21, "2025-01-11T23:59:59+05:30", 0},
      {5, "2025-01-12", std::string("nul\0byte", 8), "BOC", "000005", 2.0 / 3, "2025-01-12T00:00:00Z", 0},
      {6, "not a date", "", " ", "", 100, nullptr, 1},
      {7, "2025-01-12", "Payee", "BOC", "000007", 99999999999999.99, "2025-01-12T08:00:00+05:30", 0},
  };
  sqlite3_stmt* ins = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db().raw(),
                               "INSERT INTO cheques(id, issue_date, payee, bank, cheque_no, amount, created_at, "
                               "is_cancelled) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                               -1, &ins, nullptr),
            SQLITE_OK);
  for (const auto& r : rows) {
    sqlite3_bind_int64(ins, 1, r.id);
    // SQLITE_STATIC leaves the bytes where they are. That holds because rows is constant and
    // outlives the statement.
    sqlite3_bind_text(ins, 2, r.date, -1, SQLITE_STATIC);
    // With an explicit size the bytes after an embedded zero are stored as well; -1 would stop at
    // it.
    sqlite3_bind_text(ins, 3, r.payee.data(), static_cast<int>(r.payee.size()), SQLITE_STATIC);
    sqlite3_bind_text(ins, 4, r.bank.data(), static_cast<int>(r.bank.size()), SQLITE_STATIC);
    sqlite3_bind_text(ins, 5, r.no, -1, SQLITE_STATIC);
    sqlite3_bind_double(ins, 6, r.amount);
    if (r.created_at) sqlite3_bind_text(ins, 7, r.created_at, -1, SQLITE_STATIC);
    else sqlite3_bind_null(ins, 7);
    sqlite3_bind_int(ins, 8, r.is_cancelled);
    ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
    // A statement that has run must be reset before it takes new bindings. All eight are set again
    // each time, so nothing carries over from the row before.
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);

  // Turns a result into the text the tree route would send. A failure becomes a text starting with
  // "error: ", so both kinds of outcome fit the same string comparison.
  auto tree_text = [](const Result<std::vector<ChequeRow>>& r) {
    return r ? json_text(serialize_cheque_rows(r.value())) : "error: " + r.error();
  };
  auto text_of = [](const Result<JsonRows>& r) {
    return r ? std::string(r.value().text.view()) : "error: " + r.error();
  };
  const std::optional<std::string> none;
  // Due dates are compared as text, so row 6 with "not a date" falls after the upper bound; it and
  // row 3 are cancelled in any case.
  const DueRange due{"2025-01-01", "2025-12-31"};
  struct Case {
    const char* what;
    std::string tree, text;
  };
  // Each case sets the text built from a tree of rows beside the text written without one, for the
  // same selection. The fourth writes from a copy of the rows taken earlier, and the last shows
  // that no rows still give a complete empty list.
  for (const auto& c : std::vector<Case>{
           {"all", tree_text(query_cheques_range(db(), none, none)), text_of(query_cheques_range_json(db(), none, none))},
           {"range", tree_text(query_cheques_range(db(), "2025-01-10", "2025-01-11")),
            text_of(query_cheques_range_json(db(), "2025-01-10", "2025-01-11"))},
           {"due", tree_text(get_due_cheques(db(), due)), text_of(get_due_cheques_json(db(), due))},
           {"rows written after reading", tree_text(query_cheques_range(db(), none, none)),
            std::string(cheque_rows_json_text(copy_all_cheques(db()).value()).view())},
           {"none", tree_text(std::vector<ChequeRow>{}), std::string(cheque_rows_json_text(ChequeRowsCopy{}).view())},
       }) {
    EXPECT_EQ(c.text, c.tree) << c.what;
    // Two routes failing alike would compare equal, so a text that begins with "error" is refused
    // as well. With position 0, rfind looks at the start only.
    EXPECT_EQ(c.text.rfind("error", 0), std::string::npos) << c.what;
  }
  // With both ends open all seven rows count, including row 6, whose date is no date at all.
  EXPECT_EQ(query_cheques_range_json(db(), none, none).value().rows, rows.size());
  // U+FFFD stands for the bad bytes, as the bridge writes it.
  EXPECT_NE(text_of(query_cheques_range_json(db(), none, none)).find("bad \xEF\xBF\xBD utf"), std::string::npos);

  // Awkward saved names: the table takes any text its constraints allow.
  for (const auto& name : {std::string("say \"hi\" \\"), std::string("nul\0name", 8), std::string("bad \xFF\xC3"),
                           std::string("\x01\x1f\x7f"), std::string("\u0DC1\u0DCA\u200D")}) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db().raw(), "INSERT INTO saved_payees(name) VALUES (?1)", -1, &s, nullptr), SQLITE_OK);
    // The size is passed for the same reason as above: "nul\0name" has to arrive with all 8 bytes.
    sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  auto texts_text = [](const Result<std::vector<std::string>>& r) {
    return r ? json_text(nlohmann::ordered_json(r.value())) : "error: " + r.error();
  };
  for (const auto& c : std::vector<Case>{
           {"history banks", texts_text(get_history_banks(db())), text_of(get_history_banks_json(db()))},
           {"history payees", texts_text(get_history_payees(db())), text_of(get_history_payees_json(db()))},
           {"saved payees", texts_text(get_saved_payees(db())), text_of(get_saved_payees_json(db()))},
       }) {
    EXPECT_EQ(c.text, c.tree) << c.what;
    // An opening bracket and quote mean a list with at least one name, so neither an error nor an
    // empty list can pass.
    EXPECT_EQ(c.text.rfind("[\"", 0), 0u) << c.what;
  }

  auto stats = get_payee_bank_stats(db());
  ASSERT_TRUE(stats.ok()) << stats.error();
  auto stats_text = get_payee_bank_stats_json(db());
  ASSERT_TRUE(stats_text.ok()) << stats_text.error();
  // The groups are not sorted here, so the two routes must also return them in the same order.
  EXPECT_EQ(stats_text.value().text.view(), json_text(serialize_payee_bank_stats(stats.value())));
  EXPECT_EQ(stats_text.value().rows, stats.value().size());
}

// Long enough that the kept rows and the text outgrow the heap block and move to pages of their own.
TEST_F(RegisterTest, ALongRegisterIsWrittenWholeByEveryPath) {
  // A single transaction for the 30,000 inserts, instead of a commit after each.
  ASSERT_EQ(sqlite3_exec(db().raw(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* ins = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db().raw(),
                               "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at, "
                               "is_cancelled) VALUES('2025-01-10', ?1, 'BOC', ?2, ?3, '2025-01-10T09:00:00+05:30', ?4)",
                               -1, &ins, nullptr),
            SQLITE_OK);
  for (int i = 0; i < 30'000; ++i) {
    // Every eleventh payee has quotes and a tab, so escaping happens all through the text: i = 22
    // gives the quoted form with 22 at its end, and i = 501 gives "Payee 1".
    const std::string payee = i % 11 ? "Payee " + std::to_string(i % 500) : "Say \"hi\"\t" + std::to_string(i);
    const std::string no = std::to_string(100000 + i);
    // SQLite takes its own copy, since payee and no end with this pass of the loop while the
    // binding lasts until the next one.
    sqlite3_bind_text(ins, 1, payee.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 2, no.c_str(), -1, SQLITE_TRANSIENT);
    // Dividing by 100.0 keeps the cents: the last row, i = 29,999, has the amount 1299.99.
    sqlite3_bind_double(ins, 3, 1000 + i / 100.0);
    sqlite3_bind_int(ins, 4, i % 50 == 0);
    ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  ASSERT_EQ(sqlite3_exec(db().raw(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

  auto rows = query_cheques_range(db(), std::nullopt, std::nullopt);
  ASSERT_TRUE(rows.ok()) << rows.error();
  const std::string tree = json_text(serialize_cheque_rows(rows.value()));
  // More than 4 MiB, or about 140 bytes a row. Should the rows ever become shorter, this fails
  // instead of letting the test go on with a text too small for its purpose.
  ASSERT_GT(tree.size(), size_t{4} << 20);
  auto copy = copy_all_cheques(db());
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_EQ(copy.value().size(), 30'000u);
  // Comparing inside EXPECT_TRUE reports only that the texts differ; EXPECT_EQ would print
  // megabytes of them.
  EXPECT_TRUE(cheque_rows_json_text(copy.value()).view() == tree);
  auto stepped = query_cheques_range_json(db(), std::nullopt, std::nullopt);
  ASSERT_TRUE(stepped.ok()) << stepped.error();
  EXPECT_TRUE(stepped.value().text.view() == tree);
}

TEST_F(RegisterTest, AListTextFailsWithTheErrorOfItsTree) {
  // The four faults are a NULL payee behind a sound row, an amount that is text, a creation time
  // stored as a blob, and a flag that is a word. SQLite keeps each as given, since no column type
  // here can convert it.
  for (const char* bad : {"(1, '2025-01-01', 'A', 'BOC', '1', 1, 'x', 0), (2, '2025-01-01', NULL, 'BOC', '2', 1, 'x', 0)",
                          "(1, '2025-01-01', 'A', 'BOC', '1', 'abc', 'x', 0)",
                          "(1, '2025-01-01', 'A', 'BOC', '1', 1, X'41', 0)",
                          "(1, '2025-01-01', 'A', 'BOC', '1', 1, 'x', 'yes')"}) {
    // A new table each time lets every case use id 1 again and keeps one fault from showing up in
    // the next case.
    use_loose_table();
    raw_insert(bad);
    auto tree = query_cheques_range(db(), std::nullopt, std::nullopt);
    auto text = query_cheques_range_json(db(), std::nullopt, std::nullopt);
    ASSERT_FALSE(tree.ok()) << bad;
    ASSERT_FALSE(text.ok()) << bad;
    EXPECT_EQ(text.error(), tree.error()) << bad;
    auto copy = copy_all_cheques(db());
    ASSERT_FALSE(copy.ok()) << bad;
    EXPECT_EQ(copy.error(), tree.error()) << bad;
    auto stats = get_payee_bank_stats(db());
    auto stats_text = get_payee_bank_stats_json(db());
    // The totals carry no creation time, so a fault there need not make them fail. What is
    // required is that both routes agree, and give the same error if they do fail.
    ASSERT_EQ(stats_text.ok(), stats.ok()) << bad;
    if (!stats.ok()) {
      EXPECT_EQ(stats_text.error(), stats.error()) << bad;
    }
  }
  // A saved name that is not text fails the whole list, with the same error either way.
  ASSERT_EQ(sqlite3_exec(db().raw(), "INSERT INTO saved_payees(name) VALUES ('Kamal'), (X'41')", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  auto saved = get_saved_payees(db());
  auto saved_text = get_saved_payees_json(db());
  ASSERT_FALSE(saved_text.ok());
  EXPECT_EQ(saved_text.error(), "column 0 has type blob, expected text");
  // If the tree route succeeded there would be no error to read; "<ok>" takes its place and makes
  // the mismatch visible.
  EXPECT_EQ(saved_text.error(), saved.ok() ? "<ok>" : saved.error());
}

TEST_F(RegisterTest, DueChequesNeedBothDatesAndSkipCancelled) {
  struct Case {
    std::optional<std::string> from, to;
    const char* error;
  };
  // The shape of both dates is checked before their presence: with "2025/01/01" and an empty end,
  // the answer names the invalid date and not the missing one, whichever side is wrong.
  for (const auto& c : std::vector<Case>{
           {" ", "2025-01-31", "Dates required"},
           {"2025-01-01", "", "Dates required"},
           {"2025/01/01", "", "Invalid date: 2025/01/01"},
           {"", "31-01-2025", "Invalid date: 31-01-2025"},
       }) {
    auto r = check_due_range(c.from, c.to);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error);
  }

  // The creation time is "x" throughout, so only the issue date can select these rows.
  raw_insert("(1, '2025-01-20', 'A', 'BOC', '1', 1, 'x', 0),"
             "(2, '2025-01-10', 'A', 'BOC', '2', 1, 'x', 0),"
             "(3, '2025-01-20', 'A', 'BOC', '3', 1, 'x', 1),"
             "(4, '2025-01-10', 'A', 'BOC', '4', 1, 'x', 0),"
             "(5, '2025-02-01', 'A', 'BOC', '5', 1, 'x', 0)");
  auto range = check_due_range(" 2025-01-10 ", "2025-01-31");
  ASSERT_TRUE(range.ok()) << range.error();
  // Ordered by issue date, then by id: 2 and 4 on the 10th, then 1 on the 20th. Row 3 is cancelled
  // and row 5 is dated in February. The lower bound takes in its own day.
  EXPECT_EQ(ids(get_due_cheques(db(), range.value())), (std::vector<int64_t>{2, 4, 1}));
}

TEST_F(RegisterTest, HistoryListsOneEntryPerPayeeAndPerBankSpelling) {
  // The ids run from 1 to 4 in this order, and the latest use of each name sets its place in the
  // lists.
  ASSERT_TRUE(save("BOC", "1", 1, "Nimal").ok());
  ASSERT_TRUE(save("boc", "2", 1, "Kamal").ok());
  ASSERT_TRUE(save(" BOC", "3", 1, "NIMAL ").ok());
  ASSERT_TRUE(save("HNB", "4", 1, "Saman").ok());
  ASSERT_TRUE(update_cheque_status(db(), 4, true).ok());  // cancelled cheques still count

  auto payees = get_history_payees(db());
  ASSERT_TRUE(payees.ok()) << payees.error();
  ASSERT_EQ(payees.value().size(), 3u);
  EXPECT_EQ(payees.value()[0], "Saman");
  EXPECT_EQ(payees.value()[2], "Kamal");
  // Cheques 1 and 3 fold into one payee, placed by the later one, between Saman (4) and Kamal (2).
  // Either spelling may stand for the pair.
  EXPECT_TRUE(payees.value()[1] == "Nimal" || payees.value()[1] == "NIMAL") << payees.value()[1];

  auto banks = get_history_banks(db());
  ASSERT_TRUE(banks.ok()) << banks.error();
  // Banks are told apart by exact spelling, unlike payees. " BOC" was trimmed when saved, so it
  // joins "BOC" and brings that entry up to cheque 3, ahead of "boc" at 2.
  EXPECT_EQ(banks.value(), (std::vector<std::string>{"HNB", "BOC", "boc"}));
}

TEST_F(RegisterTest, PayeeBankStatsGroupByTrimmedLowerPayeeBankAndFlag) {
  use_loose_table();
  // Rows 1 and 2 become one group of 2 cheques and 100.5 + 50 = 150.5. Row 3 stands apart as
  // cancelled, and row 4 because the bank is not trimmed: "BOC " is another bank than "BOC". Its
  // NULL amount adds 0, but the cheque is still counted.
  raw_insert("(1, 'd', ' Nimal', 'BOC', '1', 100.5, 'x', 0),"
             "(2, 'd', 'nimal ', 'BOC', '2', 50, 'x', 0),"
             "(3, 'd', 'NIMAL', 'BOC', '3', 7, 'x', 1),"
             "(4, 'd', 'Nimal', 'BOC ', '4', NULL, 'x', 0)");
  auto stats = get_payee_bank_stats(db());
  ASSERT_TRUE(stats.ok()) << stats.error();
  std::vector<PayeeBankStat> got = stats.value();
  // The order of the groups is not part of what is tested. Bank and flag together differ for all
  // three, so sorting on them gives a single possible order.
  std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) {
    return std::tie(a.bank, a.is_cancelled) < std::tie(b.bank, b.is_cancelled);
  });
  EXPECT_EQ(got, (std::vector<PayeeBankStat>{{"nimal", "BOC", false, 2, 150.5},
                                             {"nimal", "BOC", true, 1, 7},
                                             {"nimal", "BOC ", false, 1, 0}}));
  EXPECT_EQ(serialize_payee_bank_stats({got[0]}).dump(),
            R"([{"payeeKey":"nimal","bank":"BOC","isCancelled":false,"count":2,"amount":150.5}])");
}

TEST_F(RegisterTest, AddingAPayeeTakesItOffTheDeletedListAndKeepsOneSpelling) {
  EXPECT_EQ(check_payee_name(" \u00a0").error(), "Payee name is required.");
  // The deleted entry is spelled differently from the name added below, so it can only be removed
  // by a match that ignores case.
  ASSERT_EQ(sqlite3_exec(db().raw(), "INSERT INTO deleted_payees(name) VALUES ('NIMAL perera')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  auto name = check_payee_name("  Nimal Perera\t");
  ASSERT_TRUE(name.ok());
  ASSERT_TRUE(add_saved_payee(db(), name.value()).ok());
  // The name is already saved with other capitals. Adding it again succeeds, stores nothing new
  // and leaves the first spelling in place.
  ASSERT_TRUE(add_saved_payee(db(), "nimal perera").ok());
  ASSERT_TRUE(add_saved_payee(db(), "Kamal").ok());

  auto saved = get_saved_payees(db());
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value(), (std::vector<std::string>{"Nimal Perera", "Kamal"}));
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db().raw(), "SELECT COUNT(*) FROM deleted_payees", -1, &s, nullptr);
  // COUNT(*) gives one row even for an empty table, so a row is expected here although the count
  // is 0.
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 0);
  sqlite3_finalize(s);
}

TEST_F(RegisterTest, AFailingPayeeInsertRollsBackTheDeletion) {
  // The trigger makes every insert into saved_payees abort, which puts the failure after the name
  // has been taken off the deleted list.
  ASSERT_EQ(sqlite3_exec(db().raw(),
                         "INSERT INTO deleted_payees(name) VALUES ('Nimal');"
                         "CREATE TRIGGER no_more BEFORE INSERT ON saved_payees BEGIN SELECT RAISE(ABORT, 'full'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto r = add_saved_payee(db(), "Nimal");
  ASSERT_FALSE(r.ok());
  // The text raised in the trigger reaches the caller unchanged.
  EXPECT_EQ(r.error(), "full");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db().raw(), "SELECT COUNT(*) FROM deleted_payees", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // The entry is back on the deleted list: removal and insert succeed together or not at all.
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
  // Autocommit is on only when no transaction is open. One left behind by the failure would make
  // the next BEGIN on this connection fail.
  EXPECT_TRUE(sqlite3_get_autocommit(db().raw()));
}

}  // namespace
}  // namespace vesk
