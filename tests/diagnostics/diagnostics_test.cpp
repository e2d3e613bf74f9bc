/*
 * Checks the diagnostics report whole and piece by piece. Most tests fill a temporary database,
 * hand it to collect_diagnostics with fixed system facts, a language and a time, then compare the
 * resulting text, its fields and the JSON that diagnostics_json makes from them. Because the facts
 * and the time are arguments, the expected text does not depend on the machine. The formatting
 * helpers are also called directly for their edge cases. The last test sends commands through
 * invoke_handler, which needs a RegisteredState alive for as long as the calls run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "commands/invoke.h"

#include "db/settings_store.h"
#include "db/temp_db.h"
#include "diagnostics/diagnostics.h"

namespace vesk {
namespace {

using testing::TempDb;

// ASSERT_TRUE needs a void function and returns from this helper only, so a failed batch marks the
// test as failed but the caller's body still runs on.
void exec(Db& db, const std::string& sql) { ASSERT_TRUE(db_execute_batch(db, sql).ok()) << sql; }

// The golden test's profiles name these two printers with a different case or an extra space, so
// changing a name here changes which profiles count as installed.
SystemFacts fake_facts() {
  SystemFacts f;
  f.os = "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-test)";
  f.webview = "WebKitGTK 2.50.6";
  f.printers = std::vector<PrinterInfo>{{"Cheque-Printer", true}, {"Office Laser", false}};
  return f;
}

TEST(DiagnosticsReport, GoldenTextFromAFixtureDatabase) {
  TempDb t;
  // One cheque of three is cancelled, giving "3 (cancelled: 1)". The older error message holds a
  // tab and a newline, and each must become a space so that the record stays on one report line.
  exec(t.db,
       "INSERT INTO cheques (issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled) VALUES "
       "('2025-01-01','A','BOC','1',10,'c',0),('2025-01-02','B','BOC','2',20,'c',1),('2025-01-03','C','HNB','3',30,'c',0);"
       "INSERT INTO saved_payees (name) VALUES ('A'),('B');"
       "INSERT INTO error_logs (timestamp, message) VALUES ('2025-01-01 10:00:00','first\tline\nsecond'),"
       "('2025-01-02 11:00:00','newest');");
  ASSERT_TRUE(put_setting(t.db, "app_theme", "dark").ok());
  // "__proto__" is counted like any other key, which is why the report says three saved layouts.
  ASSERT_TRUE(put_setting(t.db, "saved_layouts", R"({"BOC":{},"HNB":{},"__proto__":{}})").ok());
  // Each profile covers one printer match: p1 differs from the installed name only in case and
  // counts as installed, p2 has a trailing space and does not, and p3 has an empty name, which
  // stands for the default printer. p2 and p3 leave out alwaysDialog, which must read as off.
  ASSERT_TRUE(put_setting(t.db, "printer_profiles", R"({"defaultId":"nobody","profiles":[
      {"id":"p1","name":"Front desk","printerName":"cheque-printer","feedMode":"centre","paper":"cheque",
       "alwaysDialog":true,"calibration":{"offsetX":1.5,"offsetY":-2,"scaleX":1,"scaleY":0.98}},
      {"id":"p2","name":"Back office","printerName":"Office Laser ","feedMode":"side","paper":"a4",
       "calibration":{"offsetX":0,"offsetY":0,"scaleX":1,"scaleY":1}},
      {"id":"p3","name":"Any","printerName":"","feedMode":"dot","paper":"cheque-legacy",
       "calibration":{"offsetX":0,"offsetY":0,"scaleX":1.02,"scaleY":1}}]})")
                  .ok());

  Diagnostics d = collect_diagnostics(t.db, fake_facts(), "si", "2025-06-01 09:30:00");
  // The file size depends on how SQLite lays out the tables, so the expected line is built from
  // the collected byte count; the size wording has its own test below.
  const std::string size = report_size_text(d.db_bytes);
  const std::string expected =
      "Vesk Diagnostics Report\r\n"
      "Created: 2025-06-01 09:30:00\r\n"
      "\r\n"
      "[App]\r\n"
      "Vesk version: 2.1.0\r\n"
      "Windows: Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-test)\r\n"
      "WebView2: WebKitGTK 2.50.6\r\n"
      "Language: si | Theme: dark\r\n"
      "\r\n"
      "[Printers]\r\n"
      "Windows printers (2):\r\n"
      "  Cheque-Printer (Windows default)\r\n"
      "  Office Laser\r\n"
      "Vesk printer profiles (3):\r\n"
      "  [default] Front desk -> cheque-printer | feed: centre | paper: cheque | print dialog: always | "
      "calibration: X +1.5 mm, Y -2.0 mm, scale 100.0% x 98.0%\r\n"
      "  Back office -> Office Laser  (NOT INSTALLED) | feed: side | paper: a4 | print dialog: off | calibration: none\r\n"
      "  Any -> Windows default printer | feed: dot | paper: cheque-legacy | print dialog: off | "
      "calibration: X +0.0 mm, Y +0.0 mm, scale 102.0% x 100.0%\r\n"
      "\r\n"
      "[Database]\r\n"
      "Size: " + size + "\r\n"
      "Cheques: 3 (cancelled: 1)\r\n"
      "Vouchers: 0 | Saved payees: 2 | Saved bank layouts: 3\r\n"
      "\r\n"
      "[Error log] 2 record(s), last 2 shown, newest first\r\n"
      "2025-01-02 11:00:00  newest\r\n"
      "2025-01-01 10:00:00  first line second\r\n";
  EXPECT_EQ(d.text, expected);

  // The record beside the text: the defaultId naming no profile makes the first one the default.
  Json j = diagnostics_json(d);
  // The expected names are not in alphabetical order, so this also requires the JSON object to
  // keep the order in which its keys were added.
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"text", "appVersion", "windows", "webview2", "printers", "printersError",
                                            "profiles", "dbBytes", "cheques", "cancelled", "vouchers", "payees",
                                            "layouts", "errorTotal", "errors"}));
  EXPECT_EQ(j["profiles"][0].dump(),
            R"({"name":"Front desk","printerName":"cheque-printer","feedMode":"centre","paper":"cheque",)"
            R"("alwaysDialog":true,"calibrated":true,"isDefault":true,"installed":true})");
  EXPECT_FALSE(j["profiles"][1]["installed"].get<bool>());
  EXPECT_FALSE(j["profiles"][1]["calibrated"].get<bool>());
  EXPECT_TRUE(j["profiles"][2]["calibrated"].get<bool>());
  EXPECT_TRUE(j["printersError"].is_null());
  // SQLite files grow in whole pages, 4096 bytes each by default. Zero would pass this check too,
  // hence the next one.
  EXPECT_EQ(j["dbBytes"].get<int64_t>() % 4096, 0);
  EXPECT_GT(j["dbBytes"].get<int64_t>(), 0);
}

TEST(DiagnosticsReport, EmptyDatabaseAndAFailedPrinterList) {
  TempDb t;
  SystemFacts f = fake_facts();
  // The error holds a line break to show the two treatments: the report text turns it into a
  // space, while printersError in the JSON keeps the message unchanged.
  f.printers = make_error("cannot reach the printing system:\nno scheduler");
  Diagnostics d = collect_diagnostics(t.db, std::move(f), "en", "2025-06-01 09:30:00");
  // No app_theme was stored here, so the theme falls back to light.
  EXPECT_NE(d.text.find("Language: en | Theme: light\r\n"), std::string::npos);
  EXPECT_NE(d.text.find("[Printers]\r\nWindows printers: could not be read (cannot reach the printing system: no "
                        "scheduler)\r\nVesk printer profiles (0):\r\n  none (printer setup not done)\r\n"),
            std::string::npos);
  EXPECT_NE(d.text.find("Vouchers: 0 | Saved payees: 0 | Saved bank layouts: 0\r\n"), std::string::npos);
  EXPECT_TRUE(d.text.ends_with("[Error log] 0 record(s), last 0 shown, newest first\r\n  none\r\n"));
  Json j = diagnostics_json(d);
  EXPECT_EQ(j["printers"], Json::array());
  EXPECT_EQ(j["printersError"], "cannot reach the printing system:\nno scheduler");
}

TEST(DiagnosticsReport, StoredValuesNestedTooDeepCountAsUnreadable) {
  TempDb t;
  // The brackets balance, so the text is well-formed JSON, merely 100,000 levels deep. Reading it
  // must end in an empty result and not exhaust the stack; the second value hides the same depth
  // under a normal "profiles" key.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  ASSERT_TRUE(put_setting(t.db, "saved_layouts", deep).ok());
  ASSERT_TRUE(put_setting(t.db, "printer_profiles", R"({"profiles": )" + deep + "}").ok());
  Diagnostics d = collect_diagnostics(t.db, fake_facts(), "en", "now");
  EXPECT_EQ(d.layouts, 0);
  EXPECT_TRUE(d.profiles.empty());
  EXPECT_NE(d.text.find("Vesk printer profiles (0):\r\n  none (printer setup not done)\r\n"), std::string::npos);
}

TEST(DiagnosticsReport, NewestHundredErrorsAndDamagedRows) {
  TempDb t;
  std::string sql = "INSERT INTO error_logs (timestamp, message) VALUES ";
  // As text, 't99' would sort after 't251', so the expected order holds only if newest means last
  // inserted and not the greatest timestamp string.
  for (int i = 1; i <= 250; ++i) sql += (i > 1 ? "," : "") + std::string("('t") + std::to_string(i) + "','m" + std::to_string(i) + "')";
  exec(t.db, sql);
  // A message that is not valid text replaces its bad bytes; a row that is not text is skipped.
  exec(t.db, "INSERT INTO error_logs (timestamp, message) VALUES ('t251', CAST(X'41FF42' AS TEXT)), ('t252', X'00')");
  Diagnostics d = collect_diagnostics(t.db, fake_facts(), "en", "now");
  EXPECT_EQ(d.error_total, 252);
  // The skipped row still takes one of the hundred places: the window is t252 down to t153, and
  // dropping t252 leaves 99. Filtering before limiting would give 100 rows ending at t152. ASSERT
  // stops here on a wrong size, before the elements are indexed.
  ASSERT_EQ(d.errors.size(), 99u);
  EXPECT_EQ(d.errors[0].time, "t251");
  EXPECT_EQ(d.errors[0].msg, "A\uFFFDB");
  EXPECT_EQ(d.errors.back().time, "t153");
  EXPECT_NE(d.text.find("[Error log] 252 record(s), last 99 shown, newest first\r\n"), std::string::npos);
}

TEST(DiagnosticsFormatting, SizesCalibrationAndMessages) {
  struct SizeCase {
    int64_t bytes;
    const char* text;
  };
  // Kilobytes round up, so 1 byte is 1 KB and 1025 bytes are 2 KB. Megabytes start at exactly
  // 1048576, so one byte less still reads 1024 KB; 5767168 / 1048576 gives 5.5.
  for (const SizeCase& c : {SizeCase{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1048575, "1024 KB"},
                            {1048576, "1.0 MB"}, {5 * 1048576 + 524288, "5.5 MB"}})
    EXPECT_EQ(report_size_text(c.bytes), c.text) << c.bytes;

  EXPECT_EQ(calibration_text(0, 0, 1, 1), "none");
  EXPECT_EQ(calibration_text(1.5, -2, 1, 0.98), "X +1.5 mm, Y -2.0 mm, scale 100.0% x 98.0%");
  EXPECT_EQ(calibration_text(0, 0, 1.02, 1), "X +0.0 mm, Y +0.0 mm, scale 102.0% x 100.0%");
  // NaN equals nothing, so it must not pass for a zero offset and hide a damaged calibration. The
  // exact wording is left open.
  EXPECT_NE(calibration_text(std::nan(""), 0, 1, 1), "none");

  // Control characters are replaced one for one: the tab gives one space, and the carriage return
  // and newline give two.
  EXPECT_EQ(clean_message("a\tb\r\nc"), "a b  c");
  const std::string long_text(600, 'x');
  // The ellipsis is added after the 500 kept characters, and a message of exactly 500 gets none.
  EXPECT_EQ(clean_message(long_text), std::string(500, 'x') + " \u2026");
  EXPECT_EQ(clean_message(std::string(500, 'x')), std::string(500, 'x'));
  // Characters, not bytes: 600 Sinhala letters are cut after 500 of them.
  std::string sinhala;
  // This letter takes three bytes in UTF-8, so a cut at 500 bytes would fall inside a character.
  for (int i = 0; i < 600; ++i) sinhala += "\u0D85";
  std::string first500;
  for (int i = 0; i < 500; ++i) first500 += "\u0D85";
  EXPECT_EQ(clean_message(sinhala), first500 + " \u2026");
}

TEST(DiagnosticsFacts, OperatingSystemAndWebViewLines) {
  EXPECT_EQ(os_line({"Debian GNU/Linux 12 (bookworm)", "12", "6.1.0-28-amd64"}),
            "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-28-amd64)");
  // With an empty kernel version the bracketed part is dropped altogether.
  EXPECT_EQ(os_line({"Linux", "", ""}), "Linux");
  EXPECT_EQ(web_view_line(std::string("WebKitGTK 2.50.6")), "WebKitGTK 2.50.6");
  EXPECT_EQ(web_view_line(make_error("no web view has started")), "not found (no web view has started)");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

CommandResult call(const std::string& name, const Json& args) {
  // The callback shares ownership of the promise because this function may give up after 20
  // seconds; a late answer then still has a live promise to set.
  auto answer = std::make_shared<std::promise<CommandResult>>();
  auto got = answer->get_future();
  EXPECT_TRUE(invoke_handler(name, args, [answer](CommandResult r) { answer->set_value(std::move(r)); }));
  if (got.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return make_error("<no answer>");
  return got.get();
}

TEST(DiagnosticsCommands, ThroughTheDispatcher) {
  testing::RegisteredState s;
  auto got = call("diagnostics_report", {{"uiLang", "ta"}});
  ASSERT_TRUE(got.ok()) << got.error();
  EXPECT_EQ(got.value()["appVersion"], "2.1.0");
  EXPECT_NE(got.value()["text"].get<std::string>().find("Language: ta | Theme: light\r\n"), std::string::npos);
  // The same command with the same arguments must now fail, so the error can come only from the
  // database state. The two commands after it still give their ordinary answers.
  s.state->db.mark_unusable();
  EXPECT_EQ(call("diagnostics_report", {{"uiLang", "ta"}}).error(), "Database unavailable");
  // The process's registry is empty outside automation: no older copy, and nothing to remove.
  EXPECT_TRUE(call("find_old_msi_copy", Json::object()).value().is_null());
  EXPECT_EQ(call("remove_old_msi_copy", {{"productCode", "{6A1B2C3D-1111-2222-3333-444455556666}"}}).error(),
            "NOT_FOUND");
}

}  // namespace
}  // namespace vesk
