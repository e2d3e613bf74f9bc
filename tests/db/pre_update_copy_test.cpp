/*
 * Tests the copies made of the database before a new version uses it: when one is made, how it is
 * named, which older ones are pruned and what a failed or interrupted write leaves behind. Most
 * tests build a temporary folder, call make_pre_update_copy with a fixed stamp and compare the
 * complete list of file names afterwards. An empty return means only that there is nothing to
 * report, whether a copy was made or not, so the folder's contents are the real evidence. The
 * remaining tests call the copying, checking, cleaning and naming helpers directly.
 */
#include "db/pre_update_copy.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Fixed, so that expected file names can be written out in full; it also decides how the new copy
// sorts against the older stamps used below.
const std::string kStamp = "20261219_101500";

// Runs SQL through plain SQLite rather than the project's own database layer, so the files don't
// depend on code that would create or upgrade tables.
void exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // Copied before sqlite3_free releases the message. The result is asserted only after closing, so
  // a failing statement doesn't leave the file open.
  const std::string text = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A database of an older start: a settings table holding `version` (none: no row) and one cheque.
void make_database(const fs::path& file, const char* version) {
  exec(file,
       "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
       "CREATE TABLE cheques (id INTEGER PRIMARY KEY, payee TEXT);"
       "INSERT INTO cheques(payee) VALUES('Alpha Traders');");
  // A null version leaves the settings table without a row, which is a different case from having
  // no table. The version is pasted into the SQL text, so it must not contain a single quote.
  if (version) {
    exec(file, std::string("INSERT INTO settings VALUES('last_run_version', '") + version + "');");
  }
}

// Returns a set because directory iteration has no defined order. It looks at the top level only
// and includes folders.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// Writes exactly one byte, so a later size of 1 proves the file was not overwritten.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

// A file written `hours_ago` hours before now.
void touch_made(const fs::path& file, int hours_ago) {
  touch(file);
  // Pruning goes by modification time, so tests set it explicitly; files made moments apart might
  // otherwise tie.
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
}

TEST(PreUpdateCopy, FirstStartMakesNothing) {
  test::TempDir dir;
  // A missing database is not an error. The empty folder also shows that looking for it didn't
  // create one, as opening a missing file with SQLite's defaults would.
  EXPECT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(PreUpdateCopy, NamesTheCopyAfterTheStoredVersion) {
  struct Case {
    const char* label;
    std::optional<const char*> version;  // nullopt: settings table missing; nullptr: no row
    std::optional<std::string> copy;     // expected file name, nullopt: no copy
  } cases[] = {
      {"no settings table", std::nullopt, "vesk_pre_update_unknown_to_2.1.0_" + kStamp + ".sqlite"},
      {"no row", nullptr, "vesk_pre_update_unknown_to_2.1.0_" + kStamp + ".sqlite"},
      {"blanks only", "   ", "vesk_pre_update_unknown_to_2.1.0_" + kStamp + ".sqlite"},
      {"older", "2.0.3", "vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite"},
      {"newer", "2.2.0", "vesk_pre_update_2.2.0_to_2.1.0_" + kStamp + ".sqlite"},
      {"pre-release", "2.1.0-beta", "vesk_pre_update_2.1.0-beta_to_2.1.0_" + kStamp + ".sqlite"},
      {"blank inside", "2.0 rc1", "vesk_pre_update_2.0_rc1_to_2.1.0_" + kStamp + ".sqlite"},
      {"same version with blanks", " 2.1.0 ", std::nullopt},
      {"same version", "2.1.0", std::nullopt},
      {"case differs", "2.1.0-RC", "vesk_pre_update_2.1.0-RC_to_2.1.0_" + kStamp + ".sqlite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempDir dir;
    const fs::path db = dir / "vesk.sqlite";
    // This tests whether the optional holds anything, not whether the pointer is null. The "no
    // row" case holds a null pointer, so it goes to make_database; only std::nullopt builds a file
    // with no settings table.
    if (c.version) {
      make_database(db, *c.version);
    } else {
      exec(db,
           "CREATE TABLE cheques (id INTEGER PRIMARY KEY, payee TEXT);"
           "INSERT INTO cheques(payee) VALUES('Alpha Traders');");
    }
    // The same return is expected whether or not a copy is due; the folder listing below tells the
    // two apart.
    EXPECT_EQ(make_pre_update_copy(db, kStamp), std::nullopt);
    std::set<std::string> expected = {"vesk.sqlite"};
    if (c.copy) expected.insert(*c.copy);
    EXPECT_EQ(names_in(dir.path()), expected);
  }
}

TEST(PreUpdateCopy, CopyHoldsTheData) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  sqlite3* db = nullptr;
  // sqlite3_open would accept a name that doesn't exist and start an empty database, so it is the
  // query on cheques that detects a missing copy.
  ASSERT_EQ(sqlite3_open((dir / ("vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite")).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT payee FROM cheques", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement, so it must be compared before sqlite3_finalize.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Alpha Traders");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Four older copies and the new one make five; the limit of three counts the new one, so the two
// oldest go.
TEST(PreUpdateCopy, KeepsTheThreeNewestAndOnlyTouchesCopies) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  const std::string old[] = {
      "vesk_pre_update_1.9.0_to_2.0.0_20250101_090000.sqlite", "vesk_pre_update_2.0.0_to_2.0.3_20250601_090000.sqlite",
      "vesk_pre_update_2.0.3_to_2.0.4_20260101_090000.sqlite", "vesk_pre_update_2.0.4_to_2.0.3_20260301_090000.sqlite"};
  int age = 40;
  for (const auto& name : old) {
    // Gives ages of 36, 32, 28 and 24 hours, so old[0] is the oldest and old[3] the newest.
    touch_made(dir / name, age -= 4);  // made in the order of their stamps
    // A write-ahead log left beside a copy must share its fate, going or staying with it.
    touch(dir / (name + "-wal"));
  }
  touch(dir / "vesk_pre_restore_20240101_000000.sqlite");
  // This name has the right prefix but neither stamp nor database ending, so pruning must not take
  // it for a copy.
  touch(dir / "vesk_pre_update_notes.txt");

  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);

  const std::set<std::string> expected = {
      "vesk.sqlite",
      "vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite",
      old[2],
      old[2] + "-wal",
      old[3],
      old[3] + "-wal",
      "vesk_pre_restore_20240101_000000.sqlite",
      "vesk_pre_update_notes.txt",
  };
  EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(PreUpdateCopy, AClockOnceSetAheadNeverPrunesTheNewCopy) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  // Later stamps, but made before: the one made longest ago goes.
  const char* stamps[] = {"20270101_000000", "20270201_000000", "20270301_000000"};
  // The ages are 3, 1 and 2 hours, deliberately not in stamp order. With the new copy there are
  // four, and the three-hour-old one goes. Sorting by stamp would put the new copy of December
  // 2026 before all the 2027 ones and delete it at once.
  touch_made(dir / (std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamps[0] + ".sqlite"), 3);
  touch_made(dir / (std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamps[1] + ".sqlite"), 1);
  touch_made(dir / (std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamps[2] + ".sqlite"), 2);
  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  const std::set<std::string> expected = {
      "vesk.sqlite", "vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite",
      std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamps[1] + ".sqlite",
      std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamps[2] + ".sqlite"};
  EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(PreUpdateCopy, ACopyOfTheSameNameIsKeptBesideTheNewOne) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  const std::string stem = "vesk_pre_update_2.0.3_to_2.1.0_" + kStamp;
  // The plain name and the "_2" name are both taken, so the new copy has to move on to "_3".
  touch(dir / (stem + ".sqlite"));
  touch(dir / (stem + "_2.sqlite"));
  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  EXPECT_EQ(fs::file_size(dir / (stem + ".sqlite")), 1u) << "never replaced";
  EXPECT_EQ(fs::file_size(dir / (stem + "_2.sqlite")), 1u);
  // The new file must be a usable database, not just a name that exists.
  EXPECT_TRUE(check_database_copy(dir / (stem + "_3.sqlite")).ok());
}

TEST(SafetyCopy, OnlyAWholeCopyWithTheRegisterIsKept) {
  test::TempDir dir;
  // A valid database without a cheques table: copying it works technically, so only the check of
  // the finished copy can refuse it.
  exec(dir / "other.sqlite", "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
  sqlite3* source = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "other.sqlite").c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto copied = write_safety_copy(source, dir.path(), "vesk_pre_restore_x");
  sqlite3_close(source);
  // Folds the result into one string, so an unexpected success prints as "written" instead of
  // asking a successful result for its error.
  EXPECT_EQ(copied.ok() ? std::string("written") : copied.error(), "the copy has no cheques table");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"other.sqlite"}) << "no temporary file left";

  // The fifteen characters and the first zero byte form SQLite's file signature, but nothing valid
  // follows, so a check of the signature alone would accept this file.
  std::ofstream(dir / "half.sqlite") << "SQLite format 3" << std::string(5000, '\0');
  EXPECT_FALSE(check_database_copy(dir / "half.sqlite").ok());
}

TEST(SafetyCopy, AStartRemovesWhatKilledWritesLeft) {
  test::TempDir dir;
  // A temporary name is a dot, a file name, ".vesk-" and twelve lower-case hex digits, with or
  // without a SQLite side-file ending. A finished-looking copy with a journal beside it was
  // interrupted while being written, so both go; a journal whose copy is missing goes too.
  const std::set<std::string> gone = {
      ".vesk_pre_restore_20270101_000000.sqlite.vesk-0123456789ab",
      ".vesk_pre_restore_20270101_000000.sqlite.vesk-0123456789ab-journal",
      ".vesk_pre_restore_20270101_000000.sqlite.vesk-0123456789ab-wal",
      ".vesk_pre_restore_20270101_000000.sqlite.vesk-0123456789ab-shm",
      ".installation-id.vesk-abcdef012345",
      "vesk_pre_update_2.0.3_to_2.1.0_20270101_000000.sqlite",  // written in place and cut off
      "vesk_pre_update_2.0.3_to_2.1.0_20270101_000000.sqlite-journal",
      "vesk_pre_restore_20270102_000000.sqlite-journal",  // its copy is gone already
  };
  // Each name breaks the pattern in one respect: nothing before ".vesk-", upper-case digits,
  // eleven digits instead of twelve, or no leading dot. The restore copy has no journal beside it,
  // so it counts as complete.
  const std::set<std::string> kept = {
      "vesk.sqlite", "vesk.sqlite-journal",  // the working database's own journal is SQLite's
      "vesk_pre_restore_20270103_000000.sqlite", ".vesk-0123456789ab", ".notes.vesk-0123456789AB",
      ".notes.vesk-0123456789a", "notes.vesk-0123456789ab"};
  for (const auto& name : gone) touch(dir / name);
  for (const auto& name : kept) touch(dir / name);
  // The name fits the pattern, but it is a folder; only files are cleaned up.
  fs::create_directories(dir / ".folder.vesk-0123456789ab");
  remove_copy_leftovers(dir.path());
  std::set<std::string> expected = kept;
  expected.insert(".folder.vesk-0123456789ab");
  EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(PreUpdateCopy, NotADatabaseLeavesAMessageAndNoFile) {
  test::TempDir dir;
  std::ofstream(dir / "vesk.sqlite") << std::string(4096, 'z');
  // The file exists, so this is not the quiet first-start case: SQLite's reason is passed on
  // behind a fixed prefix, and no half-made copy may remain.
  EXPECT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), "pre-update backup failed: file is not a database");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"vesk.sqlite"});
}

TEST(PreUpdateCopy, NoFolderPartIsReported) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  // The working folder belongs to the whole process, so it is saved here and put back before the
  // checks; otherwise later tests would run inside a folder that is about to be removed.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // The database does exist at this relative path, so the message comes from the missing folder
  // part and not from a missing file.
  const auto message = make_pre_update_copy("vesk.sqlite", kStamp);
  fs::current_path(before);
  EXPECT_EQ(message, "database folder not found");
  EXPECT_EQ(names_in(dir.path()).size(), 1u);
}

TEST(CopyDatabaseFile, UndeletableDestinationFails) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  fs::create_directories(dir / "taken" / "inside");  // a non-empty folder cannot be deleted as a file
  sqlite3* source = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "vesk.sqlite").c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // The destination has to be cleared before copying. When that fails, the error must be reported
  // with a text, and the folder's contents must be untouched.
  auto result = copy_database_file(source, dir / "taken");
  sqlite3_close(source);
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  EXPECT_TRUE(fs::exists(dir / "taken" / "inside"));
}

// Replacement counts characters, not bytes: the two bytes of é give one underscore and six bytes
// of Sinhala give two. Digits, letters and dots pass through, so versions stay readable in file
// names.
TEST(SanitizeFilePart, OneUnderscorePerCharacter) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2.1.0", "2.1.0"},
      {"2.0 rc1", "2.0_rc1"},
      {"a/b\\c:d", "a_b_c_d"},
      {"v\xc3\xa9rsion", "v_rsion"},       // é is two bytes, one character
      {"\xe0\xb7\x81\xe0\xb7\x8a", "__"},  // two Sinhala characters of three bytes each
      {"x\xff"
       "y",
       "x_y"},  // a stray byte counts as one character
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_file_part(c.in), c.out) << c.in;
}

TEST(ListPreUpdateBackups, TakesTheStampFromTheEndOfTheName) {
  test::TempDir dir;
  // Only this name qualifies. The next has an ending after ".sqlite" and the third begins with a
  // capital, so matching is case-sensitive and covers the whole name.
  touch(dir / "vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite");
  touch(dir / "vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite-wal");
  touch(dir / "Vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite");
  // A multi-byte character straddles the 15th byte from the end: not a stamp.
  touch(dir /
        "vesk_pre_update_\xc3\xa9"
        "12345678901234.sqlite");
  // In the last file é takes two bytes before fourteen digits, so counting fifteen bytes back from
  // ".sqlite" lands on its second byte. The listing must skip such a name rather than cut the
  // character in half.
  auto found = list_pre_update_backups(dir.path());
  ASSERT_EQ(found.size(), 1u);
  // The name also holds two versions with digits and underscores, so the stamp has to be read from
  // the end, not from the first match.
  EXPECT_EQ(found[0].first, "20261219_101500");
}

}  // namespace
}  // namespace vesk
