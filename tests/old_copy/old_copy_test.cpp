/*
 * Checks how an older MSI copy of the program is found and removed, without a real registry or
 * installer. A MapRegistry stands for the uninstall keys; scan_old_msi_copy picks at most one
 * matching registration, and remove_old_msi_copy starts the uninstaller only for the product code
 * of that find. The path and GUID rules are checked on their own. The last test runs a shell
 * script as the uninstaller, so it needs a system with /bin/sh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "old_copy/old_copy.h"
#include "support/temp_dir.h"

namespace vesk {
namespace {

const std::string kCode = "{6A1B2C3D-1111-2222-3333-444455556666}";
const std::string kOther = "{0FEDCBA9-AAAA-BBBB-CCCC-DDDDEEEEFFFF}";

// A registration that matches in full; a case swaps only the location or the uninstall command to
// test one rule.
MapRegistry::Values registration(std::string location = "C:\\Program Files\\Vesk\\",
                                 std::string uninstall = "MsiExec.exe /X" + kCode) {
  return {{"DisplayName", "Vesk Cheque Writing and Printing"},
          {"Publisher", "Orvantix"},
          {"UninstallString", std::move(uninstall)},
          {"DisplayVersion", "1.9.2"},
          {"InstallLocation", std::move(location)}};
}

std::string key(const std::string& name) { return std::string(kUninstallKey) + "\\" + name; }

// The input only points at reg, which outlives the call here. The default program lies outside the
// local data folder.
std::optional<OldMsiCopy> scan(const MapRegistry& reg, std::string program = "/opt/vesk/vesk",
                               std::optional<std::string> local = "/home/u/.local/share") {
  OldCopyScanInput in{&reg, "Vesk Cheque Writing and Printing", "Orvantix", std::move(program), std::move(local)};
  return scan_old_msi_copy(in);
}

TEST(OldCopy, BracedGuid) {
  EXPECT_TRUE(is_braced_guid(kCode));
  EXPECT_TRUE(is_braced_guid("{6a1b2c3d-1111-2222-3333-44445555666f}"));
  for (const char* bad : {"6A1B2C3D-1111-2222-3333-444455556666", "{6A1B2C3D-1111-2222-3333-44445555666}",
                          "{6A1B2C3D_1111-2222-3333-444455556666}", "{6A1B2C3G-1111-2222-3333-444455556666}",
                          "(6A1B2C3D-1111-2222-3333-444455556666)", "Vesk", ""})
    EXPECT_FALSE(is_braced_guid(bad)) << bad;
}

TEST(OldCopy, SameInstallPath) {
  // The first argument is the program file, the second a registered folder. Case, outer blanks and
  // trailing separators are ignored, and a program deeper in the folder matches too.
  EXPECT_TRUE(same_install_path("C:\\Program Files\\Vesk\\vesk.exe", " c:\\program files\\VESK\\\\ "));
  EXPECT_TRUE(same_install_path("/opt/Vesk/bin/vesk", "/opt/vesk/"));
  EXPECT_TRUE(same_install_path("/opt/ÄPFEL/vesk", "/opt/äpfel"));
  // The folder must end where a path part ends, so /opt/vesk is no match for /opt/vesk2.
  EXPECT_FALSE(same_install_path("/opt/vesk2/vesk", "/opt/vesk"));
  EXPECT_FALSE(same_install_path("/opt/vesk", "/opt/vesk"));
  // Blanks and separators trim away to nothing; an empty folder must match no program, or it would
  // be a prefix of every path.
  EXPECT_FALSE(same_install_path("/opt/vesk/vesk", "  \\/ "));
}

TEST(OldCopy, ScanTable) {
  struct Case {
    const char* what;
    std::map<std::string, MapRegistry::Values> keys;
    std::string program;
    std::optional<std::string> expect_code;
  };
  // With a blank install location there is no folder to compare, so the program's own place
  // decides: under the local data folder the registration is reported, elsewhere it is not.
  const std::vector<Case> cases = {
      {"no registrations", {}, "/opt/vesk/vesk", std::nullopt},
      {"a match elsewhere", {{key(kCode), registration()}}, "/opt/vesk/vesk", kCode},
      {"the uninstaller is another program", {{key(kCode), registration("C:\\V", "C:\\V\\uninst.exe")}}, "/opt/vesk/vesk",
       std::nullopt},
      {"a malformed GUID is skipped", {{key("Vesk"), registration()}}, "/opt/vesk/vesk", std::nullopt},
      {"the running program itself", {{key(kCode), registration("/OPT/VESK/")}}, "/opt/vesk/vesk", std::nullopt},
      {"no location, program under local app data", {{key(kCode), registration("  ")}},
       "/home/u/.local/share/vesk/vesk", kCode},
      {"no location, program elsewhere", {{key(kCode), registration("")}}, "/opt/vesk/vesk", std::nullopt},
      // Enumeration order decides: the first match is the running program, so the second is never offered.
      // ({0F...} comes before {6A...} in the listing.)
      {"two copies, the first is this one", {{key(kOther), registration("/opt/vesk")}, {key(kCode), registration("C:\\Old")}},
       "/opt/vesk/vesk", std::nullopt},
      {"two copies, the first is another", {{key(kOther), registration("C:\\Old")}, {key(kCode), registration("/opt/vesk")}},
       "/opt/vesk/vesk", kOther},
  };
  for (const auto& c : cases) {
    MapRegistry reg(c.keys);
    auto found = scan(reg, c.program);
    EXPECT_EQ(found ? std::optional<std::string>(found->product_code) : std::nullopt, c.expect_code) << c.what;
  }
  MapRegistry reg({{key(kCode), registration()}});
  // The location is handed on as registered, with its trailing backslash, though the path
  // comparison ignores that.
  EXPECT_EQ(scan(reg, "/opt/vesk/vesk").value(), (OldMsiCopy{kCode, "1.9.2", "C:\\Program Files\\Vesk\\"}));
  EXPECT_EQ(old_msi_copy_json(scan(reg).value()).dump(),
            R"({"productCode":")" + kCode + R"(","version":"1.9.2","installLocation":"C:\\Program Files\\Vesk\\"})");
  // Without a known program path nothing is reported.
  OldCopyScanInput in{&reg, "Vesk Cheque Writing and Printing", "Orvantix", std::nullopt, std::nullopt};
  EXPECT_FALSE(scan_old_msi_copy(in));
}

TEST(OldCopy, RemovalChecksTheCodeBeforeTheUninstallerRuns) {
  const OldMsiCopy found{kCode, "1.9.2", "C:\\Old"};
  // Records each start, so an empty list after the refusals proves that none of them reached the
  // uninstaller.
  std::vector<std::string> ran;
  auto uninstall = [&](const std::string& code) -> Result<int> {
    ran.push_back(code);
    return 0;
  };
  EXPECT_EQ(remove_old_msi_copy(std::nullopt, kCode, uninstall).error(), "NOT_FOUND");
  EXPECT_EQ(remove_old_msi_copy(found, kOther, uninstall).error(), "NOT_FOUND");
  EXPECT_EQ(remove_old_msi_copy(found, kCode.substr(1, 36), uninstall).error(), "NOT_FOUND");
  EXPECT_EQ(remove_old_msi_copy(found, kCode + " /quiet", uninstall).error(), "NOT_FOUND");
  EXPECT_TRUE(ran.empty());
  std::string lower = kCode;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(remove_old_msi_copy(found, lower, uninstall).value(), 0);
  // The match ignores case, and the code goes to the uninstaller as the caller wrote it, not as
  // found.
  EXPECT_EQ(ran, std::vector<std::string>{lower});
}

// A stand-in uninstaller that records its arguments and ends with the code it is told to.
TEST(OldCopy, UninstallerStartedWithAnArgumentVector) {
  test::TempDir dir;
  const auto script = dir.path() / kUninstallerProgram;
  {
    // The block closes the file before it is run: Linux refuses to execute a file that is still
    // open for writing, and buffered text could be missing.
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args\"; done\n"
        << "exit \"$(cat \"$(dirname \"$0\")/code\")\"\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const auto folder = [&]() -> std::optional<std::string> { return dir.path().string(); };
  const auto run = [](const ProgramCommand& c) { return start_program(c, true); };
  for (int code : {0, 3, 42}) {
    std::ofstream(dir.path() / "code") << code;
    // The script appends to args, so the list of the round before must go.
    std::filesystem::remove(dir.path() / "args");
    auto got = uninstall_old_msi(kCode, run, folder);
    ASSERT_TRUE(got) << got.error();
    // An exit code other than 0 is still a value; a program that cannot be started gives an error
    // instead.
    EXPECT_EQ(got.value(), code);
    std::ifstream in(dir.path() / "args");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "/x\n" + kCode + "\n/passive\n/norestart\n");
  }
  auto missing = uninstall_old_msi(kCode, run, [] { return std::optional<std::string>("/nonexistent/folder"); });
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("cannot start /nonexistent/folder/msiexec.exe"), std::string::npos);
}

}  // namespace
}  // namespace vesk
