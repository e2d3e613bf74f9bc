/*
 * Checks the helpers that deal with the desktop system: finding and starting other programs, the
 * autostart entry, the per-user folders, a registry read from a JSON file and the system's
 * version. Tests that need files take a scratch folder from temp_dir and delete it at their end.
 * The folder tests pass fake_env in place of the real environment; it reads the shared map g_env,
 * so each of them fills the map before its first lookup. parse_exec undoes the escaping of an
 * autostart entry, so that a path can be compared after a round trip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "platform/autostart.h"
#include "platform/known_folders.h"
#include "platform/os_version.h"
#include "platform/program_starter.h"
#include "platform/registry.h"
#include "support/registry_file.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

// The process id keeps two runs at the same time apart, and removing the folder first clears what
// an aborted run with the same id left behind. Two tests that pass the same name would get, and
// wipe, the same folder.
fs::path temp_dir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("vesk-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SystemProgramCommand, UsesTheFolderOrFallsBack) {
  struct Row {
    std::optional<std::string> folder;
    // Null marks the row whose expected path is too long to write out; the loop then builds it
    // from the folder itself.
    const char* expected;
  };
  // A folder counts only if it is absolute and not too long. The slash plus 258 letters makes 259
  // characters and is kept; with 259 letters it is 260 and falls back to /usr/bin, like a missing,
  // empty or relative folder.
  const Row rows[] = {
      {std::string("/usr/sbin"), "/usr/sbin/lpadmin"},
      {std::nullopt, "/usr/bin/lpadmin"},
      {std::string(""), "/usr/bin/lpadmin"},
      {std::string("relative/bin"), "/usr/bin/lpadmin"},
      {"/" + std::string(259, 'x'), "/usr/bin/lpadmin"},
      {"/" + std::string(258, 'x'), nullptr},
  };
  for (const auto& row : rows) {
    ProgramCommand c = system_program_command("lpadmin", [&] { return row.folder; });
    EXPECT_EQ(c.program, row.expected ? fs::path(row.expected) : fs::path(*row.folder) / "lpadmin");
    EXPECT_TRUE(c.args.empty());
  }
}

TEST(StartProgram, ArgumentsAreNeverShellText) {
  const fs::path dir = temp_dir("start");
  const fs::path out = dir / "out.txt";
  // After sh -c and the script, the next argument becomes $0, here the output file, and the rest
  // become "$@". printf repeats its format for each of those, so the three arguments come back
  // unchanged, each closed by a bar.
  ProgramCommand c{"/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), "a b", "$(touch " + (dir / "pwned").string() + ")", ";"}};
  auto r = start_program(c, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value(), 0);
  EXPECT_EQ(read_all(out), "a b|$(touch " + (dir / "pwned").string() + ")|;|");
  // The file would exist only if a shell had run the touch text instead of passing it on.
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // A program that ran and failed is still a successful start, with its exit status as the value.
  // A program that does not exist is an error.
  EXPECT_EQ(start_program({"/bin/sh", {"-c", "exit 3"}}, true).value(), 3);
  EXPECT_FALSE(start_program({dir / "missing", {}}, true));
  fs::remove_all(dir);
}

TEST(Autostart, EntryRunsTheProgramMinimized) {
  EXPECT_EQ(autostart_entry_path("/home/clerk/.config", "com.vesk.cheques"),
            fs::path("/home/clerk/.config/autostart/com.vesk.cheques.desktop"));
  EXPECT_EQ(autostart_entry("Vesk Cheque Writing and Printing", "/opt/vesk/bin/vesk"),
            "[Desktop Entry]\nType=Application\nName=Vesk Cheque Writing and Printing\n"
            "Exec=\"/opt/vesk/bin/vesk\" --minimized\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
  // Quotes, dollars and backslashes in the path stay literal.
  EXPECT_NE(autostart_entry("V", "/opt/my \"v$\\x/vesk").find("Exec=\"/opt/my \\\\\"v\\\\$\\\\\\\\x/vesk\" --minimized"),
            std::string::npos);
}

// Reads an Exec= value back as a desktop environment does: the string-value escapes first, then
// "%%" as one "%", then the quoted argument's backslash escapes. Any other "%" is a field code.
std::optional<std::vector<std::string>> parse_exec(const std::string& value) {
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      unescaped += value[i];
      continue;
    }
    const char n = value[++i];
    // Any other escape gives the character after the backslash, which also turns a doubled
    // backslash into one.
    unescaped += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n == 's' ? ' ' : n;
  }
  std::vector<std::string> args;
  std::string cur;
  // have tells an empty quoted argument, which counts, from a run of spaces, which does not: a
  // pair of quotes gives one empty argument, two spaces in a row give none.
  bool quoted = false, have = false;
  for (std::size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    // Tested before the quotes, so a lone percent sign is refused inside a quoted argument too.
    if (c == '%') {
      if (i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
        cur += '%';
        ++i;
        have = true;
        continue;
      }
      return std::nullopt;
    }
    if (quoted) {
      if (c == '"') quoted = false;
      else if (c == '\\' && i + 1 < unescaped.size()) cur += unescaped[++i];
      else cur += c;
    } else if (c == '"') {
      quoted = have = true;
    } else if (c == ' ') {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  // A quote left open means the line has no reliable split into arguments.
  if (quoted) return std::nullopt;
  if (have) args.push_back(cur);
  return args;
}

TEST(Autostart, TheExecLineGivesBackThePathExactly) {
  // After a plain path, each one holds something a layer treats specially: percent signs, quotes,
  // dollars and backticks, a backslash, line breaks and tabs.
  for (const std::string& program : std::vector<std::string>{"/opt/vesk/bin/vesk", "/home/a 100%/vesk", "/opt/%f%u%%/vesk", "/opt/\"q\"/$HOME/`x`/vesk",
                                    "/opt/back\\slash/vesk", "/opt/line\nbreak\tand tab/vesk"}) {
    const std::string entry = autostart_entry("Vesk", program);
    const auto at = entry.find("\nExec=");
    ASSERT_NE(at, std::string::npos);
    // The match begins at the newline before the key, so at + 6 skips that newline and the five
    // characters of "Exec=". The value runs up to the next newline.
    const std::string exec = entry.substr(at + 6, entry.find('\n', at + 1) - at - 6);
    auto args = parse_exec(exec);
    ASSERT_TRUE(args) << exec;
    EXPECT_EQ(*args, (std::vector<std::string>{program, "--minimized"})) << exec;
    // One line per key: nothing in the path ends the Exec line early.
    EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 6) << entry;
  }
}

TEST(Autostart, RemovedByHandIsWrittenAgain) {
  const fs::path cfg = temp_dir("autostart");
  const fs::path entry = autostart_entry_path(cfg, "com.vesk.cheques");
  ASSERT_TRUE(enable_autostart_entry(cfg, "com.vesk.cheques", "Vesk", "/usr/bin/vesk"));
  // Deleted behind the program's back: the second call has to look at the folder and not rely on
  // having written the entry before.
  fs::remove(entry);
  ASSERT_TRUE(enable_autostart_entry(cfg, "com.vesk.cheques", "Vesk", "/usr/bin/vesk"));
  EXPECT_EQ(read_all(entry), autostart_entry("Vesk", "/usr/bin/vesk"));
  // One entry in the folder also means that no helper file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1);
  fs::remove_all(cfg);
}

// Global because fake_env is a plain function and cannot carry a map of its own. The content
// outlives a test, hence the full assignment at the start of each user.
std::map<std::string, std::string> g_env;
std::optional<std::string> fake_env(const char* name) {
  // find does not insert, so asking for an unset name leaves it unset; operator[] would turn it
  // into an empty value.
  auto it = g_env.find(name);
  if (it == g_env.end()) return std::nullopt;
  return it->second;
}

TEST(KnownFolders, XdgVariablesWithTheirFallbacks) {
  g_env = {{"HOME", "/home/clerk"}};
  EXPECT_EQ(roaming_app_data_dir(fake_env), fs::path("/home/clerk/.local/share"));
  EXPECT_EQ(config_dir(fake_env), fs::path("/home/clerk/.config"));
  EXPECT_EQ(web_view_profile_dir("com.vesk.cheques", fake_env), fs::path("/home/clerk/.local/share/com.vesk.cheques/EBWebView"));
  g_env["XDG_DATA_HOME"] = "/data";
  g_env["XDG_CONFIG_HOME"] = "relative";  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(roaming_app_data_dir(fake_env), fs::path("/data"));
  // Local and roaming data share one folder here, as both follow XDG_DATA_HOME.
  EXPECT_EQ(local_app_data_dir(fake_env), fs::path("/data"));
  EXPECT_EQ(config_dir(fake_env), fs::path("/home/clerk/.config"));
  g_env = {};
  // Without HOME there is nothing to build a fallback from, so the result is empty and not a
  // relative path.
  EXPECT_FALSE(roaming_app_data_dir(fake_env));
}

TEST(KnownFolders, DocumentsFromUserDirs) {
  const fs::path cfg = temp_dir("userdirs");
  g_env = {{"HOME", "/home/clerk"}, {"XDG_CONFIG_HOME", cfg.string()}};
  // The configuration folder holds no user-dirs.dirs yet, so the answer is Documents under HOME.
  EXPECT_EQ(document_dir(fake_env), fs::path("/home/clerk/Documents"));
  std::ofstream(cfg / "user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/ලේඛන\"\n";
  // The entry is found past a comment and another folder's line, $HOME is filled in from fake_env,
  // and the non-ASCII name comes through unchanged.
  EXPECT_EQ(document_dir(fake_env), fs::path("/home/clerk/ලේඛන"));
  fs::remove_all(cfg);
}

TEST(Registry, EmptyByDefaultAndReadFromAFile) {
  MapRegistry empty;
  EXPECT_FALSE(empty.read_string("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName"));
  const fs::path dir = temp_dir("registry");
  std::ofstream(dir / "reg.json") << R"({
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{A1}": {"DisplayName": "Vesk", "DisplayVersion": "1.9.0"},
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other": {"DisplayName": "Other"}
  })";
  auto reg = test::read_registry_file(dir / "reg.json");
  ASSERT_TRUE(reg) << reg.error();
  const std::string uninstall = "hklm\\software\\microsoft\\windows\\currentversion\\uninstall";
  // Lookups ignore letter case, but the names come back as the file spells them. Other is first
  // although the file lists it second, because O sorts before the brace.
  EXPECT_EQ(reg.value()->subkeys(uninstall), (std::vector<std::string>{"Other", "{A1}"}));
  EXPECT_EQ(reg.value()->read_string(uninstall + "\\{a1}", "displayversion"), "1.9.0");
  EXPECT_FALSE(reg.value()->read_string(uninstall + "\\{A1}", "InstallLocation"));
  // This is valid JSON, but an array and not an object of registry keys.
  std::ofstream(dir / "bad.json") << "[1]";
  EXPECT_FALSE(test::read_registry_file(dir / "bad.json"));
  fs::remove_all(dir);
}

TEST(OsVersion, FromOsRelease) {
  const fs::path dir = temp_dir("osrel");
  std::ofstream(dir / "os-release") << "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n";
  OsVersion v = read_os_version(dir / "os-release");
  // The name is taken from PRETTY_NAME, not from the shorter NAME, and the version from
  // VERSION_ID.
  EXPECT_EQ(v.name, "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(v.version, "12");
  // The file says nothing about the kernel, so the test can only ask that something was found.
  EXPECT_FALSE(v.kernel.empty());
  EXPECT_EQ(read_os_version(dir / "missing").name, "Linux");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vesk
