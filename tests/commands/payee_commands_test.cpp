// Deleted payees, vouchers and the bank-name migration through the dispatcher.
#include <gtest/gtest.h>

#include "db/settings_store.h"
#include "db/temp_db.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::RegisteredState;

using testing::answer_text;
using testing::call_command;

TEST(PayeeCommands, DeletedPayeesComeInCaseInsensitiveOrder) {
  RegisteredState s;
  EXPECT_EQ(answer_text(call_command("get_deleted_payees")), "[]");
  s.with_db([](Db& db) {
    // ASSERT macros return from the enclosing function without a value, so this lambda must return
    // void, and a failure here leaves only the lambda. The names go in out of order, so the answer
    // has to come from sorting.
    ASSERT_TRUE(db_execute_batch(db, "INSERT INTO deleted_payees(name) VALUES('beta'), ('Alpha'), ('charlie')").ok());
  });
  EXPECT_EQ(answer_text(call_command("get_deleted_payees")), R"(["Alpha","beta","charlie"])");
}

TEST(VoucherCommands, SaveReplaceAndReadBack) {
  RegisteredState s;
  EXPECT_EQ(answer_text(call_command("get_vouchers")), "{}");
  // Data that is not an object, null included, gets the voucher's own error text and not one about
  // invalid arguments. The read after the loop shows that nothing was stored.
  for (const Json& bad : {Json::array({1}), Json("voucher"), Json(nullptr), Json(3)}) {
    EXPECT_EQ(answer_text(call_command("save_payment_voucher", {{"chequeId", 1}, {"data", bad}})), "Invalid voucher.") << bad;
  }
  EXPECT_EQ(answer_text(call_command("get_vouchers")), "{}");

  // No cheque with this id exists, and none is needed. The number 42 becomes the text 42 in the
  // vch_no column but stays a number in the stored data.
  ASSERT_EQ(answer_text(call_command("save_payment_voucher", {{"chequeId", 9}, {"data", {{"vchNo", 42}, {"payee", "A"}}}})), "null");
  ASSERT_EQ(answer_text(call_command("save_payment_voucher", {{"chequeId", 10}, {"data", Json::object()}})), "null");
  ASSERT_EQ(answer_text(call_command("save_payment_voucher", {{"chequeId", -3}, {"data", {{"vchNo", "V-1"}}}})), "null");
  // The second save for cheque -3 replaces the first, so V-1 must not show up again.
  ASSERT_EQ(answer_text(call_command("save_payment_voucher", {{"chequeId", -3}, {"data", {{"vchNo", "V-2"}}}})), "null");
  s.with_db([](Db& db) {
    // The inner ordering fixes the sequence of the joined text. "10=" shows that a voucher without
    // vchNo stores an empty string: a NULL would make the whole term NULL, and group_concat would
    // skip it.
    auto stmt = db_prepare(db, "SELECT group_concat(cheque_id || '=' || vch_no, ';') FROM (SELECT * FROM vouchers ORDER BY cheque_id)");
    ASSERT_TRUE(stmt.ok());
    ASSERT_TRUE(stmt.value().step().value());
    EXPECT_EQ(stmt.value().column_text(0).value(), "-3=V-2;9=42;10=");
    ASSERT_TRUE(db_execute_batch(db, "INSERT INTO vouchers(cheque_id, vch_no, data) VALUES(11, '', '{broken')").ok());
  });
  // Byte order of the names: -3, 10, 9; the broken row is left out.
  EXPECT_EQ(answer_text(call_command("get_vouchers")), R"({"-3":{"vchNo":"V-2"},"10":{},"9":{"payee":"A","vchNo":42}})");
}

TEST(PayeeCommands, BankNameMigrationCountsRewrittenSettingsAndRenamedCheques) {
  RegisteredState s;
  s.with_db([](Db& db) {
    // Number 1 is free under AXIS Bank, so that cheque can be renamed. Number 2 is already taken
    // there, so the second AXIX cheque keeps its old bank name.
    ASSERT_TRUE(db_execute_batch(db,
                                 "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at) VALUES"
                                 "('2024-01-01', 'a', 'AXIX Bank', '1', 1, 'x'), ('2024-01-01', 'a', 'AXIX Bank', '2', 1, 'x'),"
                                 "('2024-01-01', 'a', 'AXIS Bank', '2', 1, 'x')")
                    .ok());
    ASSERT_TRUE(upsert_setting(db, "saved_layouts", R"({"AXIX Bank":{}})").ok());
  });
  EXPECT_EQ(answer_text(call_command("migrate_bank_names_cmd")), "2") << "one setting, one cheque; the taken number is kept";
  // The cheque left behind still cannot be renamed and is not counted, so repeating the migration
  // reports no change.
  EXPECT_EQ(answer_text(call_command("migrate_bank_names_cmd")), "0");
  s.state->db.mark_unusable();
  EXPECT_EQ(answer_text(call_command("get_vouchers")), "Database unavailable");
}

}  // namespace
}  // namespace vesk
