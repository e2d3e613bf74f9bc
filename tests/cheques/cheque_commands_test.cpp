// The register and printer commands through the dispatcher, as the page calls them.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <tuple>

#include "cheques/register.h"
#include "db/temp_db.h"
#include "platform/printers.h"
#include "shell/bridge.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::answer_value;
using testing::call_command;
using testing::RegisteredState;

// Gives the error text to compare with. A command that succeeded by surprise yields its answer
// inside "<ok: ...>", so the failed comparison shows what came back.
std::string error_of(const CommandResult& r) { return r.ok() ? "<ok: " + testing::answer_text(r) + ">" : r.error(); }

// The payee carries a blank on each side, so every save through this helper also exercises
// trimming: it is read back as "Nimal".
Json cheque(const char* bank, const char* no, double amount = 1500.5) {
  return {{"issueDate", "2025-03-10"}, {"payee", " Nimal "}, {"bank", bank}, {"chequeNo", no}, {"amount", amount}};
}

TEST(ChequeCommands, SaveFindListAndCancelThroughTheDispatcher) {
  RegisteredState s;
  // A save answers null on success, not the new record or its id.
  ASSERT_TRUE(call_command("save_cheque", cheque("BOC", "000101")).value().is_null());
  ASSERT_TRUE(call_command("save_cheque", cheque("HNB", "N/A", 20)).value().is_null());
  // Bank and number clash with the first save although case and blanks differ. The message shows
  // the bank as sent now, trimmed, not the stored "BOC".
  EXPECT_EQ(error_of(call_command("save_cheque", cheque(" boc ", "000101"))),
            "This cheque number (000101) has already been printed for boc.");
  // The refused save left no row: of three attempts, two are stored.
  EXPECT_EQ(call_command("get_cheque_count").value(), 2);

  auto found = call_command("find_cheque_no", {{"bank", "boc"}, {"chequeNo", "000101"}});
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found.value()["payee"], "Nimal");
  EXPECT_EQ(found.value()["chequeNo"], "000101");
  EXPECT_EQ(found.value()["amount"], 1500.5);
  EXPECT_EQ(found.value()["isCancelled"], false);
  // The creation time is this machine's local time in RFC 3339 with its offset.
  EXPECT_TRUE(std::regex_match(found.value()["createdAt"].get<std::string>(),
                               std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?[+-]\d{2}:\d{2})")))
      << found.value()["createdAt"];

  // The page gets the record's members in the record's own order.
  std::vector<std::string> keys;
  for (const auto& [k, v] : found.value().items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "date", "payee", "bank", "chequeNo", "amount", "isCancelled", "createdAt"}));

  // The id comes from the found record, so the status change below doesn't depend on how ids are
  // handed out.
  const int64_t id = found.value()["id"].get<int64_t>();
  ASSERT_TRUE(call_command("update_cheque_status", {{"id", id}, {"isCancelled", true}}).value().is_null());
  // A cancelled cheque is no longer found, and finding nothing is a null answer, not an error.
  EXPECT_TRUE(call_command("find_cheque_no", {{"bank", "BOC"}, {"chequeNo", "000101"}}).value().is_null());

  auto all = answer_value(call_command("get_cheques"));
  // Cancelling keeps the row in the full list. The newest comes first, so HNB, saved second, is at
  // index 0 and the cancelled BOC cheque at index 1.
  ASSERT_EQ(all.size(), 2u) << all;
  EXPECT_EQ(all[0]["bank"], "HNB");
  EXPECT_EQ(all[1]["isCancelled"], true);

  // A null "from" and an absent "to" both leave that end open, so the range gives the whole list.
  EXPECT_EQ(answer_value(call_command("get_cheques_range", {{"from", nullptr}})), all);
  // Banks come newest first, and a cancelled cheque still counts: HNB was saved after BOC. Both
  // cheques have the same payee, so the payee list has one entry.
  EXPECT_EQ(answer_value(call_command("get_history_banks")), (Json{"HNB", "BOC"}));
  EXPECT_EQ(answer_value(call_command("get_history_payees")), (Json{"Nimal"}));
  // Both cheques carry the issue date 2025-03-10, inside this range, so cancellation alone
  // separates them.
  auto due = answer_value(call_command("get_due_cheques", {{"from", "2025-03-01"}, {"to", "2025-03-31"}}));
  ASSERT_EQ(due.size(), 1u) << due;  // the cancelled one is not due
  EXPECT_EQ(due[0]["bank"], "HNB");

  // Same payee, but two groups: the cancelled BOC cheque and the live HNB one.
  EXPECT_EQ(answer_value(call_command("get_payee_bank_stats")).size(), 2u);

  ASSERT_TRUE(call_command("add_saved_payee", {{"name", " Kamal "}}).value().is_null());
  EXPECT_EQ(answer_value(call_command("get_saved_payees")), (Json{"Kamal"}));
}

// The lists arrive written; their texts are the bridge's texts of the trees the register gives.
TEST(ChequeCommands, ListAnswersAreTheTextsOfTheirTrees) {
  RegisteredState s;
  // The payees hold a quote, tab, backslash, non-ASCII letters and a control character, and the
  // amounts run from 0.1 to 1e15, so escaping and number formatting both matter in the comparison.
  for (const auto& [bank, no, payee, amount] : std::vector<std::tuple<const char*, const char*, const char*, double>>{
           {"BOC", "1", "say \"hi\"\t\\", 1500.5}, {"HNB", "2", "\u0DC1\u0DCA \x01", 1e15}, {"BOC", "n/a", "x", 0.1}}) {
    Json c = cheque(bank, no, amount);
    c["payee"] = payee;
    ASSERT_TRUE(call_command("save_cheque", c).ok());
  }
  // Each result starts as an error, so a query that was never assigned below would stop the test
  // at the combined ok check.
  Result<std::vector<ChequeRow>> all = make_error(""), march = make_error(""), due = make_error("");
  ASSERT_TRUE(call_command("add_saved_payee", {{"name", "\"Kamal\" \x02"}}).ok());
  Result<std::vector<PayeeBankStat>> stats = make_error("");
  Result<std::vector<std::string>> banks = make_error(""), payees = make_error(""), saved = make_error("");
  {
    // The lock is held for this block only. It must be released before the commands below run,
    // because they take the database themselves.
    auto db = s.state->lock_db();
    ASSERT_TRUE(db.ok());
    all = query_cheques_range(*db.value(), std::nullopt, std::nullopt);
    // The range goes by creation time, which is the moment of the save, not the issue date in
    // March; the bounds are wide enough to hold it.
    march = query_cheques_range(*db.value(), "2020-01-01", "2099-12-31");
    due = get_due_cheques(*db.value(), DueRange{"2025-03-01", "2025-03-31"});
    stats = get_payee_bank_stats(*db.value());
    banks = get_history_banks(*db.value());
    payees = get_history_payees(*db.value());
    saved = get_saved_payees(*db.value());
  }
  ASSERT_TRUE(all.ok() && march.ok() && due.ok() && stats.ok() && banks.ok() && payees.ok() && saved.ok());
  struct Case {
    const char* command;
    Json args;
    std::string expected;
  };
  for (const auto& c : std::vector<Case>{
           {"get_cheques", Json::object(), json_text(serialize_cheque_rows(all.value()))},
           {"get_cheques_range", Json::object(), json_text(serialize_cheque_rows(all.value()))},
           {"get_cheques_range", {{"from", "2020-01-01"}, {"to", "2099-12-31"}}, json_text(serialize_cheque_rows(march.value()))},
           {"get_due_cheques", {{"from", "2025-03-01"}, {"to", "2025-03-31"}}, json_text(serialize_cheque_rows(due.value()))},
           {"get_payee_bank_stats", Json::object(), json_text(serialize_payee_bank_stats(stats.value()))},
           {"get_history_banks", Json::object(), json_text(Json(banks.value()))},
           {"get_history_payees", Json::object(), json_text(Json(payees.value()))},
           {"get_saved_payees", Json::object(), json_text(Json(saved.value()))},
       }) {
    auto r = call_command(c.command, c.args);
    ASSERT_TRUE(r.ok()) << c.command << ": " << r.error();
    // Gives the text of an answer that was written out in advance, and null for an answer held as
    // a plain value, as the count at the end shows.
    const char* written = written_answer_text(r.value());
    ASSERT_NE(written, nullptr) << c.command;
    EXPECT_EQ(std::string(written), c.expected) << c.command;
    // The length goes with the text, for the page to show a long list's first rows early.
    EXPECT_EQ(take_written_answer(r.value()).items, Json::parse(c.expected).size()) << c.command;
  }
  // Every other answer is a value as before.
  EXPECT_EQ(written_answer_text(call_command("get_cheque_count").value()), nullptr);
}

TEST(ChequeCommands, ChecksThatNeedNoDatabaseAnswerBeforeTheLock) {
  RegisteredState s;
  // From here a command that reaches the database can answer only "Database unavailable". Getting
  // a validation text instead proves that the check ran first.
  s.state->db.mark_unusable();
  EXPECT_EQ(error_of(call_command("save_cheque", cheque("  ", "1"))), "Bank selection is required.");
  EXPECT_EQ(error_of(call_command("add_saved_payee", {{"name", "\t"}})), "Payee name is required.");
  EXPECT_EQ(error_of(call_command("get_due_cheques", {{"from", ""}, {"to", "2025-01-01"}})), "Dates required");
  EXPECT_EQ(error_of(call_command("get_cheques_range", {{"from", "2025-1-01"}})), "Invalid date: 2025-1-01");
  // A valid "from" doesn't end the checking; "to" is examined as well before the database is asked
  // for.
  EXPECT_EQ(error_of(call_command("get_cheques_range", {{"from", "2025-01-01"}, {"to", "x"}})), "Invalid date: x");

  // These arguments all pass validation, so each command goes on to the database and must report
  // it missing in the same words.
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"save_cheque", cheque("BOC", "1")},
           {"find_cheque_no", {{"bank", "BOC"}, {"chequeNo", "1"}}},
           {"get_history_banks", Json::object()},
           {"get_cheque_count", Json::object()},
           {"update_cheque_status", {{"id", 1}, {"isCancelled", false}}},
           {"get_saved_payees", Json::object()},
           {"add_saved_payee", {{"name", "Kamal"}}},
           {"get_cheques_range", {{"from", "2025-01-01"}}},
           {"get_cheques", Json::object()},
           {"get_due_cheques", {{"from", "2025-01-01"}, {"to", "2025-01-31"}}},
           {"get_history_payees", Json::object()},
           {"get_payee_bank_stats", Json::object()},
       })
    EXPECT_EQ(error_of(call_command(name, args)), "Database unavailable") << name;
}

TEST(PrinterCommands, ListAndPageSizeThroughTheDispatcher) {
  // The names are out of order and the default is last, so the expected order can't come from
  // passing the list straight through.
  struct Fake : PrinterLister {
    Result<PrinterListing> read_printers() override { return PrinterListing{{"Zebra", "brother", "Canon"}, "Canon"}; }
  };
  set_printer_lister(std::make_shared<Fake>());
  auto list = call_command("list_printers");
  // Differs from the listed "Canon" in case only, and is answered as not found.
  auto prefs = call_command("open_printer_preferences", {{"printerName", "canon"}});
  // The fake is shared by the whole process. It is removed before the first assertion that can
  // leave the test early, so it can't leak into another test.
  set_printer_lister(nullptr);
  EXPECT_EQ(error_of(prefs), "ERR_PRINTER_NOT_FOUND");
  ASSERT_TRUE(list.ok()) << list.error();
  // The default printer leads and the others follow in byte order, which puts "Zebra" before
  // "brother" because capitals sort before small letters.
  EXPECT_EQ(list.value(), Json::parse(R"([{"name":"Canon","isDefault":true},{"name":"Zebra","isDefault":false},
                                          {"name":"brother","isDefault":false}])"));
  // With the fake gone, the answer is an empty list, not an error.
  EXPECT_EQ(call_command("list_printers").value(), Json::array());

  // A height of 0 is refused although the width is usable, and the page size is what gets reported
  // even though no printer list is set.
  EXPECT_EQ(error_of(call_command("print_silent", {{"printerName", "Zebra"}, {"pageWidthMm", 178}, {"pageHeightMm", 0},
                                           {"landscape", false}})),
            "ERR_PRINT_BAD_PAGE_SIZE");
}

}  // namespace
}  // namespace vesk
