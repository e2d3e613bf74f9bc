/*
 * Checks the gates that a page's request has to pass: check_grant for commands, check_url for
 * addresses to open and FileScope for file paths. These take their rules from the tables of
 * build_access_tables, which are built at first use and shared by the tests; a test that needs
 * other rules changes a copy. In FileScope a path passes only after admit has recorded it, and not
 * at all if it resolves into the web view's profile. glob_match, the pattern matcher, is tested by
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/access_control.h"
#include "shell/access.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

const AccessControlTables& tables() {
  static const AccessControlTables t = build_access_tables();
  return t;
}

TEST(Grants, ThePagesOwnCallsAreGrantedToMain) {
  // Each name joins a plugin and its command with a bar. The final true in the call says that it
  // comes from one of the program's own pages.
  for (const char* c : {"window|minimize", "window|maximize", "window|unmaximize", "window|toggle_maximize",
                        "window|close", "window|is_maximized", "window|start_dragging", "event|listen",
                        "dialog|open", "dialog|save", "dialog|message", "fs|read_text_file", "fs|write_text_file",
                        "fs|write_file", "path|join", "opener|open_url", "opener|reveal_item_in_dir",
                        "notification|is_permission_granted", "notification|notify", "process|restart",
                        "updater|check", "updater|download_and_install", "clipboard|write_text", "printing|print_dialog",
                        "printing|print_pdf"})
    EXPECT_TRUE(check_grant(tables(), c, "main", true)) << c;
}

TEST(Grants, EverythingElseIsRefused) {
  // The last name ends in a space: names are compared exactly, so a granted name with anything
  // added to it is unknown and refused.
  for (const char* c : {"window|set_size", "window|set_title", "window|set_position", "window|create",
                        "window|start_resize_dragging", "window|set_fullscreen", "process|exit", "autostart|enable",
                        "autostart|disable", "autostart|is_enabled", "fs|remove", "fs|read_file", "fs|read_dir",
                        "fs|mkdir", "shell|execute", "clipboard|read_text", "window|minimize "}) {
    auto r = check_grant(tables(), c, "main", true);
    ASSERT_FALSE(r) << c;
    EXPECT_EQ(r.error(), std::string(c) + " not allowed for window \"main\"");
  }
  // With no denied commands in the tables, the refusals above come from the missing grant alone. A
  // command that nobody listed is closed by default.
  EXPECT_TRUE(tables().denied_commands.empty());
}

TEST(Grants, OnlyWindowMainAndOnlyOurOwnPages) {
  // The same command passes for main on an own page, so each of these lines changes just one
  // condition, first the window and then the origin.
  EXPECT_FALSE(check_grant(tables(), "window|minimize", "settings", true));
  EXPECT_FALSE(check_grant(tables(), "window|minimize", "main", false));
}

TEST(Grants, ADeniedEntryWinsOverAGrant) {
  AccessControlTables t = tables();
  // This entry has the same command, window and origin as a call that is granted, so both rules
  // match and the result shows which one wins.
  t.denied_commands.push_back({"window|minimize", "main", true});
  EXPECT_FALSE(check_grant(t, "window|minimize", "main", true));
}

TEST(OpenerScope, MailPhoneAndWebLinksOnly) {
  const auto& scopes = tables().global_scopes;
  for (const char* u : {"https://vesk.lk/privacy/", "http://example.com", "mailto:support@vesk.lk", "tel:+94112345678"})
    EXPECT_TRUE(check_url(scopes, u)) << u;
  // The space before https and the name httpx show that the scheme has to match from the first
  // character up to its colon. The pages' own vesk scheme is not opened either.
  for (const char* u : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "vesk://localhost/",
                        "data:text/html,x", "", " https://x", "httpx://y", "smb://server/share"}) {
    auto r = check_url(scopes, u);
    ASSERT_FALSE(r) << u;
    EXPECT_EQ(r.error(), "Opening the address " + std::string(u) + " is not allowed");
  }
}

TEST(OpenerScope, NoMailAddressMayAttachAFile) {
  const auto& scopes = tables().global_scopes;
  // The word attach may appear in a value; only field names count. In body=attach=yes the name
  // ends at the first equals sign and is body.
  for (const char* u : {"mailto:support@vesk.lk?subject=Please%20attach%20the%20report&body=attach=yes",
                        "mailto:support@vesk.lk?cc=a@vesk.lk&subject=Attachments", "mailto:?to=support@vesk.lk"})
    EXPECT_TRUE(check_url(scopes, u)) << u;
  // Some mail programs attach the file that such a field names. The rows vary the name by letter
  // case, by a semicolon as separator, by spaces around it and by a longer word that contains it.
  // Others use percent codes: %61 is a, %3F and %3D are the question mark and equals sign, and
  // %2561 has to be decoded twice, first to %61 and then to a.
  for (const char* u : {"mailto:a@vesk.lk?attach=/home/clerk/.ssh/id_rsa",
                        "mailto:a@vesk.lk?subject=x&attachment=file:///home/clerk/vesk.sqlite",
                        "mailto:a@vesk.lk?ATTACH=/etc/passwd", "mailto:a@vesk.lk?subject=x;Attachments=/x",
                        "mailto:a@vesk.lk?%61ttach=/x", "mailto:a@vesk.lk?att%41ch%6dent=/x",
                        "mailto:a@vesk.lk%3Fattach%3D%2Fx", "mailto:a@vesk.lk?%2561ttach=/x",
                        "mailto:a@vesk.lk?body=hi&%20attach%20=/x", "mailto:a@vesk.lk?x-attach=/x"}) {
    auto r = check_url(scopes, u);
    ASSERT_FALSE(r) << u;
    EXPECT_EQ(r.error(), "Opening the address " + std::string(u) + " is not allowed");
  }
  // Only mail addresses: a web link's own query is its server's business.
  EXPECT_TRUE(check_url(scopes, "https://vesk.lk/help?attach=1"));
}

TEST(GlobMatch, Stars) {
  // A star may stand for nothing, so a* matches a. A pattern has to cover the whole text: a*c
  // leaves the d of abcd over, and abc needs one character more than ab has.
  EXPECT_TRUE(glob_match("a*", "a"));
  EXPECT_TRUE(glob_match("*b*", "abc"));
  EXPECT_TRUE(glob_match("a*c*e", "abcde"));
  EXPECT_FALSE(glob_match("a*c", "abcd"));
  EXPECT_FALSE(glob_match("abc", "ab"));
}

// Each test gets a data folder with a web view profile in it and a docs folder beside it. The path
// fields are built from one another, root first, then local, then profile, so their order must not
// change.
class FileScopeTest : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("vesk-scope-" + std::to_string(::getpid()));
  fs::path local = root / "share";
  fs::path profile = local / "com.vesk.cheques" / "EBWebView";
  void SetUp() override {
    fs::create_directories(profile / "data");
    // docs has to exist before a test can create a link in it.
    fs::create_directories(root / "docs");
  }
  void TearDown() override { fs::remove_all(root); }
  // A new scope has nothing admitted, so a choice made in one test is unknown to the next.
  FileScope scope() { return FileScope(tables().global_scopes, local); }
};

TEST_F(FileScopeTest, TheDenyPatternIsTheWebViewProfile) {
  FileScope s = scope();
  ASSERT_EQ(s.denied_roots().size(), 1u);
  // The temporary folder may itself be reached through a link, so the expected path is resolved
  // before it is compared with the scope's resolved one.
  EXPECT_EQ(s.denied_roots()[0], fs::weakly_canonical(profile));
}

TEST_F(FileScopeTest, OnlyChosenFilesAreAdmitted) {
  FileScope s = scope();
  // The file is not created: a path chosen for saving has to be admitted before anything exists
  // there.
  const fs::path chosen = root / "docs" / "backup.json";
  EXPECT_FALSE(s.check(chosen.string()));
  s.admit(chosen);
  auto ok = s.check(chosen.string());
  ASSERT_TRUE(ok) << ok.error();
  // Success gives back the resolved path, not the text that was passed in.
  EXPECT_EQ(ok.value(), fs::weakly_canonical(chosen));
  // The same file written another way is the same file; its neighbour is not.
  EXPECT_TRUE(s.check((root / "docs" / "." / "backup.json").string()));
  auto other = s.check((root / "docs" / "other.json").string());
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("not chosen"), std::string::npos);
  // The relative form would name the chosen file only from one working folder, so it is refused,
  // as is an empty path.
  EXPECT_FALSE(s.check("docs/backup.json"));
  EXPECT_FALSE(s.check(""));
}

TEST_F(FileScopeTest, TheProfileIsRefusedEvenWhenChosen) {
  FileScope s = scope();
  // A file in the profile, the profile itself and a detour all end in the denied folder. In the
  // last path x and the two dots cancel out, which leaves EBWebView/y.
  for (const fs::path& p : {profile / "data" / "cookies", profile, local / "com.vesk.cheques" / "x" / ".." / "EBWebView" / "y"}) {
    s.admit(p);
    auto r = s.check(p.string());
    ASSERT_FALSE(r) << p;
    // The error speaks of the web view and not of a missing choice, so it was the deny rule that
    // refused.
    EXPECT_NE(r.error().find("web view"), std::string::npos);
  }
  // A sibling folder whose name starts the same is not the profile.
  const fs::path sibling = local / "com.vesk.cheques" / "EBWebViewNotes.txt";
  // A plain text comparison of beginnings would refuse this name too; the comparison has to go by
  // whole path parts.
  s.admit(sibling);
  EXPECT_TRUE(s.check(sibling.string()));
}

TEST_F(FileScopeTest, ALinkIntoTheProfileIsRefused) {
  FileScope s = scope();
  const fs::path link = root / "docs" / "innocent";
  fs::create_directory_symlink(profile / "data", link);
  // The link lies in docs, but the admitted path resolves to data/cookies in the profile. The
  // check goes by where a path leads, not by how it is written.
  s.admit(link / "cookies");
  EXPECT_FALSE(s.check((link / "cookies").string()));
}

}  // namespace
}  // namespace vesk
