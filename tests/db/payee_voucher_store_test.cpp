/*
 * Checks the payee lists, the voucher upsert and the orphan purge against a real SQLite file that
 * each test gets from its own TempDb. The tests call the store functions and then read the tables
 * back with plain SQL, so they judge the stored rows as well as the returned result. Triggers and
 * a dropped table force database errors, and one trigger logs the insert order, which the finished
 * table can't show.
 */
#include "db/payee_voucher_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/temp_db.h"

namespace vesk {
namespace {

using nlohmann::json;
using testing::TempDb;

// Reads a one-column query into a list. A failed read is recorded as a non-fatal failure and gives
// an empty list, so the caller still reaches its own comparison.
std::vector<std::string> texts(Db& db, const char* sql) {
  auto st = db_prepare(db, sql);
  auto all = collect_text_column(st.value());
  EXPECT_TRUE(all.ok()) << (all.ok() ? "" : all.error());
  return all.ok() ? all.value() : std::vector<std::string>{};
}

// Rowid order here follows the cheque id and not the order of insertion: rows that arrive as 42,
// 5, 10, 9 are read back as 5, 9, 10, 42.
std::vector<std::pair<int64_t, std::pair<std::string, std::string>>> voucher_rows(Db& db) {
  auto st = db_prepare(db, "SELECT cheque_id, vch_no, data FROM vouchers ORDER BY rowid");
  std::vector<std::pair<int64_t, std::pair<std::string, std::string>>> rows;
  while (st.value().step().value()) {
    rows.push_back(
        {st.value().column_int64(0), {st.value().column_text(1).value(), st.value().column_text(2).value()}});
  }
  return rows;
}

TEST(PayeeRows, TrimmedCaseInsensitiveFirstSpellingWins) {
  TempDb t;
  // The bytes \xc2\xa0 are a UTF-8 no-break space, which is trimmed like a plain blank. The entry
  // of blanks alone isn't skipped: it is stored as an empty name.
  ASSERT_TRUE(add_saved_payee_row(t.db, {"Acme Traders", "ACME TRADERS", "  Lanka Tiles \xc2\xa0", "   "}).ok());
  // Both names match rows from the earlier call, so duplicates are found against the table and not
  // just within one list.
  ASSERT_TRUE(add_saved_payee_row(t.db, {"acme traders", "Lanka tiles"}).ok());
  EXPECT_EQ(texts(t.db, "SELECT name FROM saved_payees ORDER BY id"),
            (std::vector<std::string>{"Acme Traders", "Lanka Tiles", ""}));

  ASSERT_TRUE(add_deleted_payee_row(t.db, {" Old Payee ", "old payee"}).ok());
  EXPECT_EQ(texts(t.db, "SELECT name FROM deleted_payees"), std::vector<std::string>{"Old Payee"});
}

TEST(PayeeRows, FirstFailureStopsAndReportsTheDatabaseError) {
  TempDb t;
  ASSERT_TRUE(db_execute_batch(t.db,
                               "CREATE TRIGGER no_bad BEFORE INSERT ON saved_payees WHEN NEW.name = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                  .ok());
  // The trigger refuses the second of three names. "a" stays stored, so the list isn't rolled back
  // as a whole, and "c" is not inserted after the failure.
  auto r = add_saved_payee_row(t.db, {"a", "bad", "c"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "refused");
  EXPECT_EQ(texts(t.db, "SELECT name FROM saved_payees"), std::vector<std::string>{"a"});
}

TEST(UpsertVoucher, StoresReadableMembersInNameOrderAndReturnsTheRest) {
  TempDb t;
  // Records the order in which the rows arrive.
  ASSERT_TRUE(db_execute_batch(t.db,
                               "CREATE TABLE arrivals (cheque_id INTEGER);"
                               "CREATE TRIGGER log_arrival AFTER INSERT ON vouchers "
                               "BEGIN INSERT INTO arrivals VALUES (NEW.cheque_id); END;")
                  .ok());
  // A name counts as a cheque id after trimming and with one leading plus sign, so " 42 " gives 42
  // and "+5" gives 5. "1.5", "+-3" and a number too large for 64 bits don't, and "11" is a valid
  // id whose value is no object.
  const json input = json::parse(R"({
    "9": {"vchNo": "V-9", "payee": "P", "amount": 1.5},
    "10": {"vchNo": 7, "b": [1, 2], "a": {"z": 1, "y": 2}},
    " 42 ": {"note": "padded"},
    "+5": {"vchNo": null},
    "abc": {"vchNo": "x"},
    "11": "not an object",
    "1.5": {},
    "+-3": {},
    "99999999999999999999": {}
  })");
  auto left = upsert_voucher(t.db, input);
  ASSERT_TRUE(left.ok()) << left.error();
  EXPECT_EQ(left.value(), json::parse(R"({"abc": {"vchNo": "x"}, "11": "not an object", "1.5": {}, "+-3": {},
                                          "99999999999999999999": {}})"));
  // Byte order of the names: " 42 " < "+5" < "10" < "9".
  EXPECT_EQ(texts(t.db, "SELECT CAST(cheque_id AS TEXT) FROM arrivals ORDER BY rowid"),
            (std::vector<std::string>{"42", "5", "10", "9"}));
  const auto rows = voucher_rows(t.db);  // by cheque id
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].first, 5);
  // A null vchNo leaves the column empty, while the stored JSON still holds the null.
  EXPECT_EQ(rows[0].second, std::make_pair(std::string(""), std::string(R"({"vchNo":null})")));
  EXPECT_EQ(rows[1].first, 9);
  EXPECT_EQ(rows[1].second,
            std::make_pair(std::string("V-9"), std::string(R"({"amount":1.5,"payee":"P","vchNo":"V-9"})")));
  // The JSON library keeps object members sorted by name, so the stored text is in name order at
  // every depth: {"z":1,"y":2} comes back as {"y":2,"z":1}.
  EXPECT_EQ(rows[2].first, 10);
  EXPECT_EQ(rows[2].second,
            std::make_pair(std::string("7"), std::string(R"({"a":{"y":2,"z":1},"b":[1,2],"vchNo":7})")));
  EXPECT_EQ(rows[3].first, 42);
  EXPECT_EQ(rows[3].second, std::make_pair(std::string(""), std::string(R"({"note":"padded"})")));
}

TEST(UpsertVoucher, VoucherNumberForms) {
  TempDb t;
  struct Case {
    const char* voucher;
    const char* vch_no;
  };
  // Text is taken as it stands, blanks included, and numbers are written out, so 2.5 gives "2.5".
  // A boolean, array, object or missing member gives an empty voucher number and is no error.
  const Case cases[] = {
      {R"({"vchNo":" V 1 "})", " V 1 "}, {R"({"vchNo":12})", "12"},
      {R"({"vchNo":-3})", "-3"},         {R"({"vchNo":2.5})", "2.5"},
      {R"({"vchNo":true})", ""},         {R"({"vchNo":[1]})", ""},
      {R"({"vchNo":{}})", ""},           {R"({})", ""},
  };
  for (const auto& c : cases) {
    auto left = upsert_voucher(t.db, json{{"1", json::parse(c.voucher)}});
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left.value().empty());
    const auto rows = voucher_rows(t.db);
    ASSERT_EQ(rows.size(), 1u);  // the same cheque id replaces the row
    EXPECT_EQ(rows[0].second.first, c.vch_no) << c.voucher;
    EXPECT_EQ(json::parse(rows[0].second.second), json::parse(c.voucher));
  }
}

TEST(UpsertVoucher, DatabaseFailureEndsAtOnce) {
  TempDb t;
  ASSERT_TRUE(db_execute_batch(t.db, "DROP TABLE vouchers").ok());
  auto r = upsert_voucher(t.db, json{{"1", json::object()}});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "no such table: vouchers");
}

TEST(PurgeOrphanVouchers, RemovesOnlyVouchersWithoutACheque) {
  TempDb t;
  ASSERT_TRUE(
      db_execute_batch(t.db,
                       "INSERT INTO cheques (id, issue_date, payee, bank, cheque_no, amount, created_at) VALUES "
                       "(1, '2025-01-01', 'P', 'B', '1', 1, ''), (2, '2025-01-01', 'P', 'B', '2', 1, '');")
          .ok());
  ASSERT_TRUE(upsert_voucher(t.db, json::parse(R"({"1":{},"2":{},"3":{},"4":{}})")).ok());
  // Deleting cheque 2 leaves its voucher behind, so the purge finds three orphans: 2, whose cheque
  // is gone, and 3 and 4, which had none.
  ASSERT_TRUE(db_execute_no_params(t.db, "DELETE FROM cheques WHERE id = 2").ok());
  auto removed = purge_orphan_vouchers(t.db);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.value(), 3);
  EXPECT_EQ(texts(t.db, "SELECT CAST(cheque_id AS TEXT) FROM vouchers"), std::vector<std::string>{"1"});
  EXPECT_EQ(purge_orphan_vouchers(t.db).value(), 0);
}

}  // namespace
}  // namespace vesk
