// The restore commands through the dispatcher, as the page calls them after reading a backup file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/temp_db.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::answer_text;
using testing::call_command;

// The command finds its data folder through XDG_DATA_HOME, so the variable points to a temporary
// folder while the test runs.
TEST(BackupCommands, RestoreAnswersTheSummaryAndCopiesIntoTheDataFolder) {
  testing::RegisteredState s;
  testing::TempDir xdg;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the text behind `old`. Afterwards `old` only tells
  // whether the variable was set at all.
  const std::string kept = old ? old : "";
  setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);

  // The second entry is no record; it is counted as invalid and does not fail the call.
  const Json records = Json::array(
      {{{"id", 3}, {"date", "2024-05-01"}, {"payee", "A"}, {"bank", "BOC"}, {"chequeNo", "1"}, {"amount", 10}},
       "not a record"});
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}})),
            R"({"inserted":1,"updated":0,"skippedDuplicates":0,"skippedInvalid":1})");
  std::size_t copies = 0;
  for (const auto& e : std::filesystem::directory_iterator(xdg.path() / "com.vesk.cheques")) {
    // starts_with adds 1 or 0, so this counts the safety copies.
    copies += e.path().filename().string().starts_with("vesk_pre_restore_");
  }
  EXPECT_EQ(copies, 1u);
  // A wrong type for the whole argument is refused, unlike one bad entry.
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", Json::object()}})).rfind("invalid args `records`", 0), 0u);

  EXPECT_EQ(answer_text(call_command("restore_payees_vouchers", {{"deletedPayees", {"Acme"}}})), "null");
  EXPECT_EQ(answer_text(call_command("restore_payees_vouchers", {{"vouchers", {{"3", {{"vchNo", 7}}}}}})), "null");
  // Acme survives the second call, which gave vouchers only. The numeric vchNo 7 reads back as 7.
  EXPECT_EQ(s.with_db([](Db& db) {
    auto stmt = db_prepare(db, "SELECT (SELECT group_concat(name) FROM deleted_payees) || '/' || "
                               "(SELECT group_concat(cheque_id || '=' || vch_no) FROM vouchers)");
    EXPECT_TRUE(stmt.value().step().value());
    return stmt.value().column_text(0).value();
  }), "Acme/3=7");

  // An unset variable is removed again, not left set to an empty text.
  if (old) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace vesk
