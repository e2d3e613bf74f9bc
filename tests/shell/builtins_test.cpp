/*
 * Sends the page's plugin calls through Builtins and checks both the answer and the effect. The
 * fixture joins the real access tables, file scope and updater to fake services and a fake
 * fetcher, which record what reaches them, so a test can show that a refused call got no further.
 * File commands work only on a path that a dialog has returned, so the file tests choose their
 * target with chosen_by_save first. The files are real and lie under a folder that TearDown
 * removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/access_control.h"
#include "config/trust_anchors.h"
#include "platform/package_installer.h"
#include "shell/builtins.h"
#include "support/shell_fakes.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

// Binary mode keeps the bytes as they are, since some tests write data that is not text.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields are built from top to bottom and later ones use earlier ones: files takes tables and
// local, updater takes fetcher and installer, and builtins takes tables, files, services and
// updater. Their order must not change.
class BuiltinsTest : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("vesk-builtins-" + std::to_string(::getpid()));
  fs::path local = root / "share";
  AccessControlTables tables = build_access_tables();
  FileScope files{tables.global_scopes, local};
  testing::FakeServices services;
  testing::FakeFetcher fetcher;
  // Cannot install anything, which is why the update test expects a refusal.
  UnavailablePackageInstaller installer;
  // The key is the one the program itself uses, so the signature of the package fixture has to
  // match it. The running version is 2.1.0, so an offered 2.2.0 counts as newer.
  Updater updater{nlohmann::ordered_json{{"endpoints", {"https://127.0.0.1:8443/latest.json"}},
                                         {"pubkey", updater_public_key()},
                                         {"windows", {{"installMode", "passive"}}}},
                  "2.1.0", fetcher, installer};
  Builtins builtins{tables, files, services, updater, "Vesk Cheque Writing and Printing", "2.1.0", "com.vesk.cheques"};

  // Creates the profile with its parents and nothing else; a test that writes to docs has to
  // create that folder itself.
  void SetUp() override { fs::create_directories(local / "com.vesk.cheques" / "EBWebView"); }
  void TearDown() override { fs::remove_all(root); }

  // Calls and returns the one answer; fails the test on no answer or a second one.
  CommandResult call(const std::string& name, Json args = Json::object(), CallOrigin origin = {"main", true}) {
    std::vector<CommandResult> answers;
    // The callback holds a reference to the local list, so the answer has to arrive before the
    // call returns.
    builtins.call(name, args, origin, [&](CommandResult r) { answers.push_back(std::move(r)); });
    EXPECT_EQ(answers.size(), 1u) << name;
    // front() on an empty list is undefined, so a missing answer is turned into an error that the
    // test can report.
    if (answers.empty()) return make_error("no answer");
    return answers.front();
  }
  // Tells the fake dialog which path to return and then makes the page's own save call, so the
  // path is admitted in the way a user's choice would be. Returns what the page receives, or an
  // empty string if the call failed.
  std::string chosen_by_save(const fs::path& path) {
    services.next_choice = path.string();
    // defaultPath is only a suggestion for the dialog; the answer is the path set above.
    auto r = call("plugin:dialog|save", {{"title", "Save backup"}, {"defaultPath", "vesk_backup.json"},
                                         {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}});
    EXPECT_TRUE(r) << r.error();
    return r ? r.value().get<std::string>() : "";
  }
};

TEST_F(BuiltinsTest, TheTitleBarsOperations) {
  // maximize has to stay last, because the toggles below start from the state it leaves.
  for (const char* c : {"minimize", "start_dragging", "close", "unmaximize", "maximize"})
    EXPECT_EQ(call(std::string("plugin:window|") + c).value(), nullptr) << c;
  EXPECT_EQ(services.calls, (std::vector<std::string>{"minimize", "start_dragging", "close", "unmaximize", "maximize"}));
  services.calls.clear();
  // The window is maximized at this point, so the first toggle sends unmaximize and the second
  // maximize. Asking for the state adds nothing to the log, which therefore ends up with just
  // these two.
  EXPECT_EQ(call("plugin:window|toggle_maximize").value(), nullptr);
  EXPECT_EQ(call("plugin:window|is_maximized").value(), false);
  EXPECT_EQ(call("plugin:window|toggle_maximize").value(), nullptr);
  EXPECT_EQ(call("plugin:window|is_maximized").value(), true);
  EXPECT_EQ(services.calls, (std::vector<std::string>{"unmaximize", "maximize"}));
}

TEST_F(BuiltinsTest, RefusedCallsReachNoService) {
  struct Row {
    const char* name;
    CallOrigin origin;
  };
  // Four commands without a grant come first, then a granted one from a page that is not the
  // program's own and from a window other than main.
  const Row rows[] = {
      {"plugin:window|set_size", {"main", true}},   {"plugin:window|set_title", {"main", true}},
      {"plugin:process|exit", {"main", true}},      {"plugin:autostart|enable", {"main", true}},
      {"plugin:window|minimize", {"main", false}},  {"plugin:window|minimize", {"other", true}},
  };
  for (const auto& row : rows) {
    auto r = call(row.name, Json::object(), row.origin);
    ASSERT_FALSE(r) << row.name;
    EXPECT_NE(r.error().find("not allowed"), std::string::npos) << r.error();
  }
  EXPECT_TRUE(services.calls.empty());
  // A granted call does show up in the log, so the empty log above proves that the refused calls
  // went no further.
  EXPECT_EQ(call("plugin:process|restart").value(), nullptr);
  EXPECT_EQ(services.calls, std::vector<std::string>{"restart"});
}

TEST_F(BuiltinsTest, MalformedNamesAreNotFound) {
  // The names lack both parts, the bar, the plugin or the command. They are reported as unknown
  // and not as refused.
  for (const char* n : {"plugin:", "plugin:window", "plugin:|minimize", "plugin:window|"})
    EXPECT_EQ(call(n).error(), std::string("Command ") + n + " not found");
}

TEST_F(BuiltinsTest, AFileChosenInTheSaveDialogCanBeWrittenAndRead) {
  fs::create_directories(root / "docs");
  const fs::path target = root / "docs" / "vesk_backup_2026-12-19.json";
  // Before the dialog the page may not touch it.
  auto before = call("plugin:fs|write_text_file", {{"path", target.string()}, {"contents", "{}"}});
  ASSERT_FALSE(before);
  EXPECT_NE(before.error().find("not chosen"), std::string::npos);
  // Not even an empty file exists, so the refusal came before the path was opened for writing.
  EXPECT_FALSE(fs::exists(target));

  // The page gets the chosen path, not the name it suggested.
  EXPECT_EQ(chosen_by_save(target), target.string());
  ASSERT_TRUE(services.last_dialog);
  EXPECT_EQ(services.last_dialog->default_path, "vesk_backup.json");
  ASSERT_EQ(services.last_dialog->filters.size(), 1u);
  EXPECT_EQ(services.last_dialog->filters[0].extensions, std::vector<std::string>{"json"});

  auto written = call("plugin:fs|write_text_file", {{"path", target.string()}, {"contents", "{\"version\":\"2.0\"}"}});
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(read_all(target), "{\"version\":\"2.0\"}");
  EXPECT_EQ(call("plugin:fs|read_text_file", {{"path", target.string()}}).value(), "{\"version\":\"2.0\"}");
  // Only the chosen file: its neighbour stays out of reach.
  EXPECT_FALSE(call("plugin:fs|read_text_file", {{"path", (root / "docs" / "other.json").string()}}));
}

TEST_F(BuiltinsTest, BytesArriveAsBase64) {
  const fs::path pdf = root / "report.pdf";
  chosen_by_save(pdf);
  ASSERT_TRUE(call("plugin:fs|write_file", {{"path", pdf.string()}, {"data", "JVBERi0xLjQKAP8="}}));
  // The length is given because a string made from the plain literal would end at the NUL. It
  // counts nine characters up to the newline, then the bytes 00 and FF, which makes 11.
  EXPECT_EQ(read_all(pdf), std::string("%PDF-1.4\n\0\xff", 11));
  auto bad = call("plugin:fs|write_file", {{"path", pdf.string()}, {"data", "not base64!"}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(read_all(pdf), std::string("%PDF-1.4\n\0\xff", 11));  // a refused write changes nothing
}

TEST_F(BuiltinsTest, ALinkPlantedBesideTheChosenFileLeadsNowhere) {
  fs::create_directories(root / "docs");
  const fs::path target = root / "docs" / "vesk_backup.json";
  const fs::path victim = root / "victim.txt";
  { std::ofstream(victim) << "untouched"; }
  // Links under the names a temporary file once had, and a dangling one.
  fs::create_symlink(victim, target.string() + ".vesk-tmp");
  fs::create_symlink(victim, target.string() + ".tmp");
  // The link's target does not exist, so a write that followed the link would create it. The check
  // for nowhere below would show that.
  fs::create_symlink(root / "nowhere", root / "docs" / ".vesk_backup.json.vesk-tmp");
  chosen_by_save(target);
  for (const char* command : {"plugin:fs|write_text_file", "plugin:fs|write_file"}) {
    // One set of arguments serves both commands: the text command reads contents, the byte command
    // reads data, which is the same {"a":1} in base64.
    Json args = {{"path", target.string()}, {"contents", "{\"a\":1}"}, {"data", "eyJhIjoxfQ=="}};
    auto r = call(command, args);
    ASSERT_TRUE(r) << r.error();
    // The second round writes over the file of the first, so an equal content also shows that it
    // was replaced and not added to.
    EXPECT_EQ(read_all(target), "{\"a\":1}");
    EXPECT_FALSE(fs::is_symlink(target));
  }
  EXPECT_EQ(read_all(victim), "untouched");
  EXPECT_FALSE(fs::exists(root / "nowhere"));
  // Nothing is left behind but the chosen file and the planted links.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "docs"), fs::directory_iterator()), 4);
}

TEST_F(BuiltinsTest, AWriteThatCannotFinishLeavesTheChosenFileAsItWas) {
  // The folder gone does not exist. The path can still be chosen and admitted, and only the write
  // itself fails.
  const fs::path target = root / "gone" / "report.pdf";
  chosen_by_save(target);
  auto r = call("plugin:fs|write_text_file", {{"path", target.string()}, {"contents", "x"}});
  ASSERT_FALSE(r);
  // Only the beginning is compared, as the reason after the path may differ from system to system.
  EXPECT_EQ(r.error().rfind("failed to write file at path: " + target.string() + ": ", 0), 0u) << r.error();
  // The missing folder is not created on the way either.
  EXPECT_FALSE(fs::exists(root / "gone"));
}

TEST_F(BuiltinsTest, TheWebViewsProfileStaysClosedEvenWhenChosen) {
  const fs::path inside = local / "com.vesk.cheques" / "EBWebView" / "data" / "storage.sqlite";
  // The dialog call succeeds even for this path. The refusal comes at the write, where the deny
  // rule outweighs the choice.
  chosen_by_save(inside);
  auto r = call("plugin:fs|write_text_file", {{"path", inside.string()}, {"contents", "x"}});
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("web view"), std::string::npos);
  EXPECT_FALSE(fs::exists(inside));
}

TEST_F(BuiltinsTest, ACancelledDialogAdmitsNothing) {
  // No next choice means that the user cancelled. For the page that is a successful answer of
  // null, not an error.
  services.next_choice.reset();
  EXPECT_EQ(call("plugin:dialog|open", {{"title", "Restore"}}).value(), nullptr);
  EXPECT_FALSE(call("plugin:fs|read_text_file", {{"path", (root / "x.json").string()}}));
}

TEST_F(BuiltinsTest, ArgumentsAreCheckedFirst) {
  EXPECT_EQ(call("plugin:fs|read_text_file").error(), "missing required key path");
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", 5}}).error(), "invalid type for key url: expected a string");
  // A value that is not a list is reported as missing, while the number for url above gets an
  // error about its type.
  EXPECT_EQ(call("plugin:path|join", {{"parts", "a"}}).error(), "missing required key parts");
  EXPECT_EQ(call("plugin:notification|notify").error(), "missing required key title");
  EXPECT_TRUE(services.calls.empty());
}

TEST_F(BuiltinsTest, ThePrintDialogGetsAPlausiblePageSize) {
  EXPECT_TRUE(call("plugin:printing|print_dialog", {{"pageWidthMm", 178}, {"pageHeightMm", 90}}));
  EXPECT_EQ(call("plugin:printing|print_dialog", {{"pageWidthMm", 178}}).error(), "missing required key pageHeightMm");
  // Zero is a valid number, so it passes the type check and has to be caught by the check of the
  // range.
  EXPECT_EQ(call("plugin:printing|print_dialog", {{"pageWidthMm", 0}, {"pageHeightMm", 90}}).error(),
            "invalid page size: 0 x 90 mm");
  // A number sent as text is refused and not converted.
  EXPECT_FALSE(call("plugin:printing|print_dialog", {{"pageWidthMm", "178"}, {"pageHeightMm", 90}}));
  // Of the five calls only the first reached the service.
  EXPECT_EQ(services.calls, std::vector<std::string>{"print_dialog:178x90"});
}

TEST_F(BuiltinsTest, APdfToPrintMustBeAPdfInBase64) {
  EXPECT_TRUE(call("plugin:printing|print_pdf", {{"data", "JVBERi0xLjQK"}}));  // "%PDF-1.4\n"
  EXPECT_EQ(call("plugin:printing|print_pdf").error(), "missing required key data");
  EXPECT_EQ(call("plugin:printing|print_pdf", {{"data", "not base64!"}}).error(), "invalid data: expected standard base64");
  // This is correct base64 for "hello", so the decoded content has to be checked as well, not just
  // the encoding.
  EXPECT_EQ(call("plugin:printing|print_pdf", {{"data", "aGVsbG8="}}).error(), "invalid data: not a PDF document");
  // The fake logs the size of the decoded document: twelve base64 characters make nine bytes.
  EXPECT_EQ(services.calls, std::vector<std::string>{"print_pdf:9"});
}

TEST_F(BuiltinsTest, OpenerNotificationClipboardAndPaths) {
  EXPECT_TRUE(call("plugin:opener|open_url", {{"url", "https://vesk.lk/terms/"}}));
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "file:///etc/passwd"}}).error(),
            "Opening the address file:///etc/passwd is not allowed");
  EXPECT_EQ(call("plugin:notification|is_permission_granted").value(), true);
  EXPECT_TRUE(call("plugin:notification|notify", {{"title", "Cheques due"}, {"body", "2 cheques"}}));
  EXPECT_TRUE(call("plugin:clipboard|write_text", {{"text", "ABCD-1234"}}));
  EXPECT_EQ(call("plugin:path|join", {{"parts", {"/home/clerk", "Documents", "a.pdf"}}}).value(),
            "/home/clerk/Documents/a.pdf");
  EXPECT_EQ(call("plugin:path|document_dir").value(), "/home/clerk/Documents");
  // The refused address is missing from the log. The permission question and the path calls are
  // answered without an entry.
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"open_url:https://vesk.lk/terms/", "notify:Cheques due|2 cheques",
                                      "clipboard:ABCD-1234"}));
}

TEST_F(BuiltinsTest, OnlyAChosenFileIsShownInItsFolder) {
  fs::create_directories(root / "docs");
  const fs::path report = root / "docs" / "report.pdf";
  const fs::path script = root / "docs" / "evil.sh";
  std::ofstream(report) << "%PDF-1.4";
  std::ofstream(script) << "#!/bin/sh";
  // Only the report is admitted. The script lies beside it and exists, so its refusal cannot come
  // from a missing file.
  ASSERT_EQ(chosen_by_save(report), report.string());
  // Cleared so that the comparison at the end covers only the reveal calls.
  services.calls.clear();
  EXPECT_TRUE(call("plugin:opener|reveal_item_in_dir", {{"path", report.string()}}));
  // Even the chosen report is refused once a slash or a slash and a dot follow it, since that
  // spelling treats the file as a folder.
  for (const std::string& path : {script.string(), script.string() + "/", report.string() + "/", report.string() + "/.",
                                  (root / "docs").string(), std::string("docs/report.pdf"),
                                  (local / "com.vesk.cheques" / "EBWebView").string()}) {
    auto r = call("plugin:opener|reveal_item_in_dir", {{"path", path}});
    ASSERT_FALSE(r) << path;
    // The error repeats the path just as the page sent it, before any tidying, so the page can
    // recognise it.
    EXPECT_EQ(r.error().rfind("forbidden path: " + path, 0), 0u) << r.error();
  }
  EXPECT_EQ(services.calls, std::vector<std::string>{"reveal:" + report.string()});
}

TEST(ContainingFolder, ATrailingSeparatorNeverMakesAFileItsOwnFolder) {
  // In /a/b/c/../evil.sh/ the two dots cancel c, the trailing slash is dropped and the last part
  // is cut off, which leaves /a/b. The root has no parent and stays itself.
  const std::pair<const char*, const char*> rows[] = {
      {"/a/b/evil.sh", "/a/b"}, {"/a/b/evil.sh/", "/a/b"}, {"/a/b/evil.sh//", "/a/b"}, {"/a/b/evil.sh/.", "/a/b"},
      {"/a/b/c/../evil.sh/", "/a/b"}, {"/evil.sh/", "/"}, {"/", "/"},
  };
  for (const auto& [path, folder] : rows) EXPECT_EQ(containing_folder(path), fs::path(folder)) << path;
}

TEST_F(BuiltinsTest, AnUpdateThisSystemCannotInstallIsNeverDownloaded) {
  const std::string package = "https://127.0.0.1:8443/vesk_2.2.0.msi";
  std::ifstream sig(std::string(VESK_SOURCE_DIR) + "/tests/shell/fixtures/updater/package.bin.minisig");
  // Read as binary because the signature covers the exact bytes of the package.
  std::ifstream pkg(std::string(VESK_SOURCE_DIR) + "/tests/shell/fixtures/updater/package.bin", std::ios::binary);
  const std::string sig_text{std::istreambuf_iterator<char>(sig), std::istreambuf_iterator<char>()};
  const std::string pkg_text{std::istreambuf_iterator<char>(pkg), std::istreambuf_iterator<char>()};
  fetcher.answer("https://127.0.0.1:8443/latest.json",
                 nlohmann::json{{"version", "2.2.0"}, {"notes", "Fixes"}, {"url", package}, {"signature", sig_text}}.dump());
  // The package is there to be fetched, so its absence from the requests below is the updater's
  // decision and not a missing answer.
  fetcher.answer(package, pkg_text);

  auto info = call("plugin:updater|check");
  ASSERT_TRUE(info) << info.error();
  // The manifest has no date, and the page gets the key with null instead of no key.
  EXPECT_EQ(info.value(), (Json{{"version", "2.2.0"}, {"currentVersion", "2.1.0"}, {"notes", "Fixes"}, {"pubDate", nullptr}}));

  auto done = call("plugin:updater|download_and_install");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), kUpdateNotInstallable);
  EXPECT_TRUE(services.events.empty());
  // The only request is the one from the check. Installing was refused before the package was
  // asked for, and without any progress event.
  EXPECT_EQ(fetcher.requests, std::vector<std::string>{"https://127.0.0.1:8443/latest.json"});

  // A download alone still fetches the package with its progress and checks its signature.
  ASSERT_TRUE(call("plugin:updater|download"));
  // The fake fetcher delivers the package in one piece, so there is one Progress event, with the
  // same length that Started announced as the total.
  ASSERT_EQ(services.events.size(), 3u);
  for (const auto& e : services.events) EXPECT_EQ(e.first, "updater://progress");
  EXPECT_EQ(services.events[0].second, (Json{{"event", "Started"}, {"data", {{"contentLength", pkg_text.size()}}}}));
  EXPECT_EQ(services.events[1].second, (Json{{"event", "Progress"}, {"data", {{"chunkLength", pkg_text.size()}}}}));
  EXPECT_EQ(services.events[2].second, (Json{{"event", "Finished"}}));
  // A package that was fetched and passed its signature check changes nothing: installing is
  // refused with the same text.
  EXPECT_EQ(call("plugin:updater|install").error(), kUpdateNotInstallable);
  // The signature from the manifest belongs to the original bytes, so the eight added ones have to
  // make the check fail.
  fetcher.answer(package, pkg_text + "tampered");
  auto tampered = call("plugin:updater|download");
  ASSERT_FALSE(tampered);
  EXPECT_NE(tampered.error().find("signature"), std::string::npos) << tampered.error();
}

}  // namespace
}  // namespace vesk
