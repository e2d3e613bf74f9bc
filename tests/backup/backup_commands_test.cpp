// The restore commands through the dispatcher, as the page calls them after reading a backup file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "db/temp_db.h"
#include "shell/bridge.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::answer_text;
using testing::call_command;

namespace fs = std::filesystem;

// A registered state and a data folder of its own (XDG_DATA_HOME) for the pre-restore copies.
struct BackupCommands : ::testing::Test {
  testing::RegisteredState s;
  testing::TempDir xdg;
  // Empty means the variable was not set at all, so that TearDown removes it again instead of
  // setting it to an empty text.
  std::optional<std::string> old_xdg;

  void SetUp() override {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // below.
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_xdg = old;
    setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process: without this, later tests would use a folder
    // that has been deleted.
    if (old_xdg) {
      setenv("XDG_DATA_HOME", old_xdg->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  std::size_t copies() {
    std::size_t n = 0;
    // With an error code, a folder that does not exist yet gives an empty iteration instead of an
    // exception, so the count is 0 before the first copy.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(xdg.path() / "com.vesk.cheques", ec)) {
      n += e.path().filename().string().starts_with("vesk_pre_restore_");
    }
    return n;
  }
  // Returns the first column of the first row and expects that row to exist, so a statement that
  // changes data has to return something.
  std::string query(const std::string& sql) {
    return s.with_db([&](Db& db) {
      auto stmt = db_prepare(db, sql);
      EXPECT_TRUE(stmt.ok()) << sql;
      EXPECT_TRUE(stmt.value().step().value());
      return stmt.value().column_is_null(0) ? std::string("NULL") : stmt.value().column_text(0).value();
    });
  }
  // Row counts in the order cheques, saved payees, deleted payees, vouchers: "3 2 1 1" means three
  // cheques and two saved payees.
  std::string tables() {
    return query(
        "SELECT (SELECT count(*) FROM cheques) || ' ' || (SELECT count(*) FROM saved_payees) || ' ' || "
        "(SELECT count(*) FROM deleted_payees) || ' ' || (SELECT count(*) FROM vouchers)");
  }
};

// Works on its own copy, so the caller's arguments stay without a PIN and can be used again.
Json with_pin(Json args, const char* pin) {
  args["pin"] = pin;
  return args;
}

Json one_record(int id, const char* no) {
  return {{"id", id}, {"date", "2024-05-01"}, {"payee", "A"}, {"bank", "BOC"}, {"chequeNo", no}, {"amount", 10}};
}

TEST_F(BackupCommands, RestoreAnswersTheSummaryAndCopiesIntoTheDataFolder) {
  // A bad element is counted and skipped, giving 1 inserted and 1 invalid, whereas `records` of
  // the wrong type, as in the second call, refuses the whole command.
  const Json records = Json::array({one_record(3, "1"), "not a record"});
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}})),
            R"({"inserted":1,"updated":0,"skippedDuplicates":0,"skippedInvalid":1})");
  EXPECT_EQ(copies(), 1u);
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", Json::object()}})).rfind("invalid args `records`", 0), 0u);

  EXPECT_EQ(answer_text(call_command("restore_payees_vouchers", {{"deletedPayees", {"Acme"}}})), "null");
  // Sent without `deletedPayees`. The query below still finds "Acme", so a key that is left out
  // leaves its table alone.
  EXPECT_EQ(answer_text(call_command("restore_payees_vouchers", {{"vouchers", {{"3", {{"vchNo", 7}}}}}})), "null");
  EXPECT_EQ(query("SELECT (SELECT group_concat(name) FROM deleted_payees) || '/' || "
                  "(SELECT group_concat(cheque_id || '=' || vch_no) FROM vouchers)"),
            "Acme/3=7");
}

TEST_F(BackupCommands, WithAMasterPinSetBothRestoresAskForIt) {
  // Done while no PIN is set, so that there is a payee for the refused restores to leave in place.
  ASSERT_EQ(answer_text(call_command("restore_payees_vouchers", {{"savedPayees", {"Kamal"}}})), "null");
  ASSERT_EQ(answer_text(call_command("set_master_pin", {{"newPin", "123456"}})), "null");
  // Empty lists, unlike missing keys, clear their tables, so this restore would delete everything
  // it names.
  const Json wipe = {{"savedPayees", Json::array()}, {"deletedPayees", Json::array()}, {"vouchers", Json::object()}};
  const Json records = Json::array({one_record(3, "1")});

  struct Case {
    const char* command;
    Json args;
    const char* answer;
  } refused[] = {
      {"restore_payees_vouchers", wipe, "ERR_PIN_REQUIRED"},
      {"restore_cheques", {{"records", records}}, "ERR_PIN_REQUIRED"},
      {"restore_cheques", {{"records", records}, {"pin", "  "}}, "ERR_PIN_REQUIRED"},
      {"restore_cheques", {{"records", records}, {"pin", "111111"}}, "ERR_PIN_INVALID"},
      {"restore_payees_vouchers", with_pin(wipe, "222222"), "ERR_PIN_INVALID"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(answer_text(call_command(c.command, c.args)), c.answer) << c.args.dump();
  }
  EXPECT_EQ(tables(), "0 1 0 0") << "nothing restored";
  EXPECT_EQ(copies(), 0u) << "refused before the safety copy";
  // Of the five refusals only the PINs 111111 and 222222 count as failures. A missing or blank PIN
  // is asked for without being counted.
  EXPECT_EQ(query("SELECT value FROM settings WHERE key = 'master_pin_fail_count'"), "2");

  // Spaces around the PIN are ignored.
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"pin", " 123456 "}})),
            R"({"inserted":1,"updated":0,"skippedDuplicates":0,"skippedInvalid":0})");
  EXPECT_EQ(answer_text(call_command("restore_payees_vouchers", with_pin(wipe, "123456"))), "null");
  EXPECT_EQ(tables(), "1 0 0 0");

  // The same count and lock-out as every other PIN check.
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(answer_text(call_command("restore_payees_vouchers", with_pin(wipe, "000000"))),
              "ERR_PIN_INVALID");
  }
  // The correct PIN cleared the earlier count of 2. Four wrong ones are therefore still answered
  // as invalid, and this fifth one locks. Had the 2 remained, the lock would have come inside the
  // loop.
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"pin", "000000"}})),
            "ERR_PIN_LOCKED:300");
  // Even the right PIN is refused while locked, and by a command that is no restore, so the lock
  // is shared. Only the prefix is compared, as the number after it may have changed.
  EXPECT_EQ(answer_text(call_command("delete_saved_payee", {{"name", "x"}, {"pin", "123456"}})).rfind("ERR_PIN_LOCKED:", 0),
            0u);
}

TEST_F(BackupCommands, AStoredPinThatCannotBeReadStillGuardsTheRestores) {
  ASSERT_EQ(answer_text(call_command("set_master_pin", {{"newPin", "123456"}})), "null");
  // As a BLOB the stored hash is still there but does not read as text. That must not pass for "no
  // PIN set". RETURNING gives query() the row it expects.
  query("UPDATE settings SET value = CAST(value AS BLOB) WHERE key = 'master_pin_hash' RETURNING 'x'");
  const Json records = Json::array({one_record(3, "1")});
  // A summary starts with "{", so this asks for a refusal without fixing its wording.
  EXPECT_NE(answer_text(call_command("restore_cheques", {{"records", records}})).rfind("{", 0), 0u);
  EXPECT_NE(answer_text(call_command("restore_payees_vouchers", {{"savedPayees", Json::array()}})), "null");
  EXPECT_EQ(tables(), "0 0 0 0");
  EXPECT_EQ(copies(), 0u);
}

TEST_F(BackupCommands, ADatabaseRestoreIsAllOrNothing) {
  ASSERT_EQ(answer_text(call_command("restore_cheques", {{"records", Json::array({one_record(1, "1")})}})),
            R"({"inserted":1,"updated":0,"skippedDuplicates":0,"skippedInvalid":0})");
  ASSERT_EQ(answer_text(call_command("restore_payees_vouchers", {{"savedPayees", {"Old"}}})), "null");
  const Json records = Json::array({one_record(2, "2"), one_record(3, "3")});
  const Json payees = {{"savedPayees", {"Kamal", "Nimal"}}, {"deletedPayees", {"Acme"}}, {"vouchers", {{"2", {{"vchNo", "V2"}}}}}};

  // Arguments by the rules of restore_payees_vouchers, checked before anything happens.
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"payeesVouchers", {{"savedPayees", 5}}}})),
            "invalid args `savedPayees` for command `restore_cheques`: invalid type: integer `5`, expected a sequence "
            "of strings or null");
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"payeesVouchers", "x"}})).rfind(
                "invalid args `payeesVouchers` for command `restore_cheques`", 0),
            0u);
  // Still the copy from the first restore: arguments are checked before a copy is made.
  EXPECT_EQ(copies(), 1u);

  // Makes the voucher insert fail, so that the cheques and payees of the same restore have to be
  // undone with it.
  s.with_db([](Db& db) {
    return db_execute_batch(db, "CREATE TRIGGER refuse BEFORE INSERT ON vouchers BEGIN SELECT RAISE(ABORT, 'no room'); END")
        .ok();
  });
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"payeesVouchers", payees}})), "no room");
  EXPECT_EQ(tables(), "1 1 0 0") << "the cheques went back with the vouchers";

  s.with_db([](Db& db) { return db_execute_batch(db, "DROP TRIGGER refuse").ok(); });
  EXPECT_EQ(answer_text(call_command("restore_cheques", {{"records", records}, {"payeesVouchers", payees}})),
            R"({"inserted":2,"updated":0,"skippedDuplicates":0,"skippedInvalid":0})");
  // The cheques are added to the one already there (1 + 2 = 3), while the saved payees are
  // replaced: "Old" is gone and the two new names remain.
  EXPECT_EQ(tables(), "3 2 1 1");
  // They come from the first restore, the one the trigger stopped and the last one. The restore of
  // payees alone and the two argument errors added none.
  EXPECT_EQ(copies(), 3u) << "one copy per restore that got that far";
}

// Arguments that came as one JSON text, as the bridge hands large ones over.
TEST_F(BackupCommands, ArgumentsSentAsTextAreReadLikeAnyOthers) {
  auto call_text = [](const std::string& command, const std::string& text) {
    // Shared because the callback has to be copyable, which a promise is not, and because it may
    // still run after the wait below has given up.
    auto answer = std::make_shared<std::promise<CommandResult>>();
    auto got = answer->get_future();
    EXPECT_TRUE(invoke_handler_text(command, text, parse_page_json_ordered,
                                    [answer](CommandResult r) { answer->set_value(std::move(r)); }));
    if (got.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::string("<no answer>");
    return answer_text(got.get());
  };
  // A lone surrogate in a payee, escaped as the page's JSON texts carry it.
  EXPECT_EQ(call_text("restore_cheques",
                      R"({"records":[{"date":"2024-05-01","payee":"A\ud800B","bank":"BOC","chequeNo":"9","amount":1}],)"
                      R"("payeesVouchers":{"savedPayees":["\udc00x"]}})"),
            R"({"inserted":1,"updated":0,"skippedDuplicates":0,"skippedInvalid":0})");
  // Each lone surrogate is stored as U+FFFD, the bytes EF BF BD. The literal is split before the B
  // because that letter is a hex digit and would be read as part of the escape.
  EXPECT_EQ(query("SELECT (SELECT payee FROM cheques) || '|' || (SELECT name FROM saved_payees)"),
            "A\xEF\xBF\xBD" "B|\xEF\xBF\xBDx");
  // Three different refusals follow: JSON that is not an object, text that is not JSON, and an
  // object without the required key.
  EXPECT_EQ(call_text("restore_cheques", "[1]"), "Invalid message to the program: the arguments are not an object");
  EXPECT_EQ(call_text("restore_cheques", "{\"records\":"), "Invalid message to the program: the arguments are not JSON");
  EXPECT_EQ(call_text("restore_cheques", "{}"),
            "invalid args `records` for command `restore_cheques`: command restore_cheques missing required key records");
  EXPECT_EQ(call_text("get_app_version", "{}"), "\"2.1.0\"") << "inline commands too";
  // An unknown command is reported by the return value, so the callback has nothing to check.
  EXPECT_FALSE(invoke_handler_text("no_such_command", "{}", parse_page_json_ordered, [](CommandResult) {}));
}

}  // namespace
}  // namespace vesk
