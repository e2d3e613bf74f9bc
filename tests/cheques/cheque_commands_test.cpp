// The register and printer commands through the dispatcher, as the page calls them.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "db/temp_db.h"
#include "platform/printers.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::call_command;
using testing::RegisteredState;

std::string error_of(const CommandResult& r) { return r.ok() ? "<ok: " + r.value().dump() + ">" : r.error(); }

Json cheque(const char* bank, const char* no, double amount = 1500.5) {
  return {{"issueDate", "2025-03-10"}, {"payee", " Nimal "}, {"bank", bank}, {"chequeNo", no}, {"amount", amount}};
}

TEST(ChequeCommands, SaveFindListAndCancelThroughTheDispatcher) {
  RegisteredState s;
  ASSERT_TRUE(call_command("save_cheque", cheque("BOC", "000101")).value().is_null());
  ASSERT_TRUE(call_command("save_cheque", cheque("HNB", "N/A", 20)).value().is_null());
  EXPECT_EQ(error_of(call_command("save_cheque", cheque(" boc ", "000101"))),
            "This cheque number (000101) has already been printed for boc.");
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

  const int64_t id = found.value()["id"].get<int64_t>();
  ASSERT_TRUE(call_command("update_cheque_status", {{"id", id}, {"isCancelled", true}}).value().is_null());
  EXPECT_TRUE(call_command("find_cheque_no", {{"bank", "BOC"}, {"chequeNo", "000101"}}).value().is_null());

  auto all = call_command("get_cheques");
  ASSERT_TRUE(all.ok()) << all.error();
  ASSERT_EQ(all.value().size(), 2u);
  EXPECT_EQ(all.value()[0]["bank"], "HNB");
  EXPECT_EQ(all.value()[1]["isCancelled"], true);

  auto today = call_command("get_cheques_range", {{"from", nullptr}});
  ASSERT_TRUE(today.ok()) << today.error();
  EXPECT_EQ(today.value(), all.value());
  EXPECT_EQ(call_command("get_history_banks").value(), (Json{"HNB", "BOC"}));
  EXPECT_EQ(call_command("get_history_payees").value(), (Json{"Nimal"}));
  auto due = call_command("get_due_cheques", {{"from", "2025-03-01"}, {"to", "2025-03-31"}});
  ASSERT_TRUE(due.ok()) << due.error();
  ASSERT_EQ(due.value().size(), 1u);  // the cancelled one is not due
  EXPECT_EQ(due.value()[0]["bank"], "HNB");

  auto stats = call_command("get_payee_bank_stats");
  ASSERT_TRUE(stats.ok()) << stats.error();
  EXPECT_EQ(stats.value().size(), 2u);

  ASSERT_TRUE(call_command("add_saved_payee", {{"name", " Kamal "}}).value().is_null());
  EXPECT_EQ(call_command("get_saved_payees").value(), (Json{"Kamal"}));
}

TEST(ChequeCommands, ChecksThatNeedNoDatabaseAnswerBeforeTheLock) {
  RegisteredState s;
  s.state->db.mark_unusable();
  EXPECT_EQ(error_of(call_command("save_cheque", cheque("  ", "1"))), "Bank selection is required.");
  EXPECT_EQ(error_of(call_command("add_saved_payee", {{"name", "\t"}})), "Payee name is required.");
  EXPECT_EQ(error_of(call_command("get_due_cheques", {{"from", ""}, {"to", "2025-01-01"}})), "Dates required");
  EXPECT_EQ(error_of(call_command("get_cheques_range", {{"from", "2025-1-01"}})), "Invalid date: 2025-1-01");
  EXPECT_EQ(error_of(call_command("get_cheques_range", {{"from", "2025-01-01"}, {"to", "x"}})), "Invalid date: x");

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
  struct Fake : PrinterLister {
    Result<PrinterListing> read_printers() override { return PrinterListing{{"Zebra", "brother", "Canon"}, "Canon"}; }
  };
  set_printer_lister(std::make_shared<Fake>());
  auto list = call_command("list_printers");
  auto prefs = call_command("open_printer_preferences", {{"printerName", "canon"}});
  set_printer_lister(nullptr);
  EXPECT_EQ(error_of(prefs), "ERR_PRINTER_NOT_FOUND");
  ASSERT_TRUE(list.ok()) << list.error();
  EXPECT_EQ(list.value(), Json::parse(R"([{"name":"Canon","isDefault":true},{"name":"Zebra","isDefault":false},
                                          {"name":"brother","isDefault":false}])"));
  EXPECT_EQ(call_command("list_printers").value(), Json::array());

  EXPECT_EQ(error_of(call_command("print_silent", {{"printerName", "Zebra"}, {"pageWidthMm", 178}, {"pageHeightMm", 0},
                                           {"landscape", false}})),
            "ERR_PRINT_BAD_PAGE_SIZE");
}

}  // namespace
}  // namespace vesk
