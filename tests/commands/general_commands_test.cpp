/*
 * Runs the settings and error-log commands through invoke_handler against the database held by
 * RegisteredState. Most tests send a command and then look at the answer, the stored rows or both.
 * Together they fix the order of the checks: arguments first, then the rules on the key, and the
 * database lock only when a command needs it. The error texts are compared exactly.
 */
#include <gtest/gtest.h>

#include <regex>

#include "commands/invoke.h"
#include "db/settings_store.h"
#include "db/temp_db.h"

namespace vesk {
namespace {

using testing::RegisteredState;

// Only for commands that answer before invoke_handler returns: the callback refers to the local
// `out`, which is gone afterwards. A command that never answers yields an error text instead of an
// access to an empty optional.
CommandResult call_inline(const std::string& name, const Json& args) {
  std::optional<CommandResult> out;
  EXPECT_TRUE(invoke_handler(name, args, [&](CommandResult r) { out.emplace(std::move(r)); }));
  if (!out) return make_error("<not answered>");
  return std::move(*out);
}

// A success is turned into a marked text holding its value, so a comparison with an expected error
// fails and shows what came back.
std::string error_of(const CommandResult& r) { return r.ok() ? "<ok: " + r.value().dump() + ">" : r.error(); }

// The statement must yield one row with a number in its first column, as a COUNT query does.
int64_t count_rows(RegisteredState& s, const char* sql) {
  return s.with_db([&](Db& db) {
    auto st = db_prepare(db, sql);
    (void)st.value().step();
    return st.value().column_int64(0);
  });
}

TEST(SettingsCommands, TableBackedKeysAnswerTheirOwnTableText) {
  RegisteredState s;
  for (const char* key : {"SAVED_PAYEES", " deleted_payees ", "saved_vouchers"}) {
    // The key is echoed as it was sent, although it is recognised regardless of case and
    // surrounding spaces: " deleted_payees " comes back with both spaces.
    const std::string expected = std::string(key) + " is stored in its own table (2.1.0).";
    EXPECT_EQ(error_of(call_inline("save_app_setting", {{"key", key}, {"value", "[]"}})), expected);
    EXPECT_EQ(error_of(call_inline("get_app_setting", {{"key", key}, {"defaultVal", "d"}})), expected);
  }
  EXPECT_EQ(count_rows(s, "SELECT COUNT(*) FROM settings"), 0);
}

TEST(SettingsCommands, KeysOutsideTheAllowList) {
  RegisteredState s;
  // Unlike the table-backed names, these keys must match exactly, so a trailing space or a capital
  // puts app_theme outside the list. Saving is an error, while reading quietly gives the caller's
  // default.
  for (const char* key : {"app_theme ", "App_theme", "master_pin_hash"}) {
    EXPECT_EQ(error_of(call_inline("save_app_setting", {{"key", key}, {"value", "dark"}})), "ERR_SETTING_NOT_ALLOWED");
    auto got = call_inline("get_app_setting", {{"key", key}, {"defaultVal", "fallback"}});
    ASSERT_TRUE(got.ok()) << key;
    EXPECT_EQ(got.value(), "fallback");
  }
  // Keys the back end keeps for itself stay out of reach even when stored.
  s.with_db([](Db& db) { return put_setting(db, "master_pin_hash", "secret").ok(); });
  // The row exists, as the count of one below confirms, yet the answer is the default and not the
  // stored value.
  EXPECT_EQ(call_inline("get_app_setting", {{"key", "master_pin_hash"}, {"defaultVal", ""}}).value(), "");
  EXPECT_EQ(count_rows(s, "SELECT COUNT(*) FROM settings"), 1);
}

TEST(SettingsCommands, StoredValueWinsOverTheDefaultEvenWhenEmpty) {
  RegisteredState s;
  const Json get = {{"key", "app_theme"}, {"defaultVal", "light"}};
  EXPECT_EQ(call_inline("get_app_setting", get).value(), "light");
  // An empty string is a stored value like any other. The read after it must not fall back to
  // "light".
  ASSERT_TRUE(call_inline("save_app_setting", {{"key", "app_theme"}, {"value", ""}}).value().is_null());
  EXPECT_EQ(call_inline("get_app_setting", get).value(), "");
  ASSERT_TRUE(call_inline("save_app_setting", {{"key", "app_theme"}, {"value", "dark"}}).ok());
  EXPECT_EQ(call_inline("get_app_setting", get).value(), "dark");
  // Two saves of the same key leave one row, so the second one replaced the first.
  EXPECT_EQ(count_rows(s, "SELECT COUNT(*) FROM settings"), 1);
}

TEST(SettingsCommands, DatabaseFailuresAndTheLock) {
  RegisteredState s;
  // X'37' is a blob literal, and SQLite keeps a blob as a blob even in a text column. Reading it
  // as text therefore fails, and that failure reaches the caller instead of the default.
  s.with_db([](Db& db) { return db_execute_batch(db, "INSERT INTO settings VALUES ('default_bank', X'37')").ok(); });
  EXPECT_EQ(error_of(call_inline("get_app_setting", {{"key", "default_bank"}, {"defaultVal", ""}})),
            "column 0 has type blob, expected text");

  // From here on each command that needs the database gets the same fixed text, including
  // log_system_error, which stays silent when only its insert fails.
  s.state->db.mark_unusable();
  EXPECT_EQ(error_of(call_inline("save_app_setting", {{"key", "app_theme"}, {"value", "x"}})), "Database unavailable");
  EXPECT_EQ(error_of(call_inline("get_app_setting", {{"key", "app_theme"}, {"defaultVal", "x"}})),
            "Database unavailable");
  EXPECT_EQ(error_of(call_inline("log_system_error", {{"message", "m"}})), "Database unavailable");
  // Answers that need no database do not take the lock.
  EXPECT_EQ(error_of(call_inline("save_app_setting", {{"key", "nope"}, {"value", "x"}})), "ERR_SETTING_NOT_ALLOWED");
}

TEST(SettingsCommands, BeforeSetupTheStateIsNotReady) {
  // Clears the registered state, so that a command has no state to work with.
  register_app_state(nullptr);
  EXPECT_EQ(error_of(call_inline("get_app_setting", {{"key", "app_theme"}, {"defaultVal", "x"}})),
            "The application state is not ready yet");
  // Argument errors still come first.
  EXPECT_EQ(error_of(call_inline("get_app_setting", {{"key", "app_theme"}})),
            "invalid args `defaultVal` for command `get_app_setting`: command get_app_setting missing required key "
            "defaultVal");
}

TEST(LogSystemError, StoresTheMessageAsSentWithALocalTimeStamp) {
  RegisteredState s;
  // Leading spaces, the closing newline and more than 5000 characters make any trimming or
  // shortening visible.
  const std::string long_message = "  [ErrorBoundary] " + std::string(5000, 'x') + "\n";
  for (const std::string& message : {std::string(), long_message}) {
    auto r = call_inline("log_system_error", {{"message", message}});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.value().is_null());
  }
  s.with_db([&](Db& db) {
    auto st = db_prepare(db, "SELECT timestamp, message FROM error_logs ORDER BY id");
    std::vector<std::pair<std::string, std::string>> rows;
    // The rows are copied out while stepping, in id order, so row 0 is the empty message and row 1
    // the long one.
    while (st.value().step().value())
      rows.emplace_back(st.value().column_text(0).value(), st.value().column_text(1).value());
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0).second, "");
    EXPECT_EQ(rows.at(1).second, long_message);
    for (const auto& row : rows) {
      EXPECT_TRUE(std::regex_match(row.first, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << row.first;
    }
    return 0;
  });
}

TEST(LogSystemError, AFailingInsertIsSilent) {
  RegisteredState s;
  // Without its table the insert must fail, yet the caller still gets a null success and learns
  // nothing of the loss.
  s.with_db([](Db& db) { return db_execute_batch(db, "DROP TABLE error_logs").ok(); });
  auto r = call_inline("log_system_error", {{"message", "lost"}});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().is_null());
}

}  // namespace
}  // namespace vesk
