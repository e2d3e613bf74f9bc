/*
 * Checks the copy of the database that is made beside it before an update, each test in its own
 * temporary folder. make_pre_update_copy returns a message on failure and nullopt otherwise,
 * whether it made a copy or had no need to, so most tests judge it by the exact set of file names
 * left in the folder. The copy's name carries the stored version, the running version 2.1.0 and a
 * stamp passed in by the caller; that stamp later decides which copies are kept. The lower-level
 * helpers for copying, cleaning names and listing copies are tested at the end.
 */
#include "db/pre_update_copy.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A fixed stamp makes the copy's name predictable. It is 15 characters long, with the date before
// the time, so sorting stamps as text sorts them by time.
const std::string kStamp = "20261219_101500";

// Runs SQL on a connection of its own. The message is copied before sqlite3_free, and the
// connection is closed before the last check, because a failing ASSERT returns from the function
// at once.
void exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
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
  // A null version leaves the settings table empty, which is a different case from having no such
  // table.
  if (version) {
    exec(file, std::string("INSERT INTO settings VALUES('last_run_version', '") + version + "');");
  }
}

// A set makes the comparison independent of the order in which the folder is read, and it also
// reveals stray files such as a leftover "-wal".
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The stream is a temporary, so the one-byte file is written and closed before the function
// returns.
void touch(const fs::path& file) { std::ofstream(file) << "x"; }

TEST(PreUpdateCopy, FirstStartMakesNothing) {
  test::TempDir dir;
  // With no database there is nothing to save. The empty folder also shows that looking for the
  // file didn't create it.
  EXPECT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(PreUpdateCopy, NamesTheCopyAfterTheStoredVersion) {
  // The stored version is trimmed and then compared as text, not ranked: " 2.1.0 " equals the
  // running version and gives no copy, while the newer "2.2.0" and the suffixed "2.1.0-RC" both
  // give one. Blank or missing versions appear as "unknown", and a blank inside becomes an
  // underscore, so "2.0 rc1" gives "2.0_rc1".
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
    // The outer optional tells whether a settings table exists. Its content may still be a null
    // pointer, which make_database takes as "no row".
    if (c.version) {
      make_database(db, *c.version);
    } else {
      exec(db,
           "CREATE TABLE cheques (id INTEGER PRIMARY KEY, payee TEXT);"
           "INSERT INTO cheques(payee) VALUES('Alpha Traders');");
    }
    // The result is nullopt with or without a copy, so only the folder listing below tells the
    // cases apart.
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
  // sqlite3_open creates a missing file, so a wrong name would show up at the prepare step, where
  // the new empty database has no cheques table.
  ASSERT_EQ(sqlite3_open((dir / ("vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite")).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT payee FROM cheques", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Alpha Traders");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(PreUpdateCopy, KeepsTheThreeNewestAndOnlyTouchesCopies) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  // With the new copy there are five. Its stamp, 20261219, is the latest, so it stays with the two
  // of 2026 in old[2] and old[3], while both copies of 2025 go together with their "-wal" files.
  const std::string old[] = {
      "vesk_pre_update_1.9.0_to_2.0.0_20250101_090000.sqlite", "vesk_pre_update_2.0.0_to_2.0.3_20250601_090000.sqlite",
      "vesk_pre_update_2.0.3_to_2.0.4_20260101_090000.sqlite", "vesk_pre_update_2.0.4_to_2.0.3_20260301_090000.sqlite"};
  for (const auto& name : old) {
    touch(dir / name);
    touch(dir / (name + "-wal"));
  }
  // These two names resemble a copy but lack either the prefix or the stamp and extension, so
  // pruning must leave them alone.
  touch(dir / "vesk_pre_restore_20240101_000000.sqlite");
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

TEST(PreUpdateCopy, ClockSetBackPrunesTheNewCopyItself) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  // All three stamps lie in 2027, later than kStamp, so the new copy ranks fourth and is pruned.
  // The database and these three make the four files counted below.
  for (const char* stamp : {"20270101_000000", "20270201_000000", "20270301_000000"}) {
    touch(dir / (std::string("vesk_pre_update_2.0.2_to_2.0.3_") + stamp + ".sqlite"));
  }
  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / ("vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite")));
  EXPECT_EQ(names_in(dir.path()).size(), 4u);
}

TEST(PreUpdateCopy, ReplacesACopyOfTheSameName) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  const fs::path copy = dir / ("vesk_pre_update_2.0.3_to_2.1.0_" + kStamp + ".sqlite");
  touch(copy);  // not a database: the copy must replace it, not open it
  ASSERT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), std::nullopt);
  // The placeholder held one byte, so a larger file proves that it was replaced.
  EXPECT_GT(fs::file_size(copy), 1u);
}

TEST(PreUpdateCopy, NotADatabaseLeavesAMessageAndNoFile) {
  test::TempDir dir;
  // These bytes have no SQLite header. Opening such a file can succeed, and the error comes when
  // it is first read, so the test also checks that no half-made copy stays behind.
  std::ofstream(dir / "vesk.sqlite") << std::string(4096, 'z');
  EXPECT_EQ(make_pre_update_copy(dir / "vesk.sqlite", kStamp), "pre-update backup failed: file is not a database");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"vesk.sqlite"});
}

TEST(PreUpdateCopy, NoFolderPartIsReported) {
  test::TempDir dir;
  make_database(dir / "vesk.sqlite", "2.0.3");
  const fs::path before = fs::current_path();
  // A bare file name has no folder part. Moving into the folder makes the database reachable by
  // that name, so the missing folder part is the only cause of the message.
  fs::current_path(dir.path());
  const auto message = make_pre_update_copy("vesk.sqlite", kStamp);
  // The current folder belongs to the whole process, so it is put back before any check and before
  // the temporary folder goes away.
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
  auto result = copy_database_file(source, dir / "taken");
  // The copy function leaves the source connection open; closing it is up to the caller.
  sqlite3_close(source);
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  EXPECT_TRUE(fs::exists(dir / "taken" / "inside"));
}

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
  // Each character outside the accepted set becomes one underscore whatever its length in bytes,
  // so the two-byte é in "vérsion" gives "v_rsion".
  for (const auto& c : cases) EXPECT_EQ(sanitize_file_part(c.in), c.out) << c.in;
}

TEST(ListPreUpdateBackups, TakesTheStampFromTheEndOfTheName) {
  test::TempDir dir;
  touch(dir / "vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite");
  touch(dir / "vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite-wal");
  // The prefix is matched with its case, so the capital V rules this name out, and the "-wal" file
  // above isn't a copy of its own.
  touch(dir / "Vesk_pre_update_2.0.3_to_2.1.0_20261219_101500.sqlite");
  // A multi-byte character straddles the 15th byte from the end: not a stamp.
  touch(dir /
        "vesk_pre_update_\xc3\xa9"
        "12345678901234.sqlite");
  // The last 15 bytes before the extension are the second byte of é and 14 digits. The literal is
  // split after \xa9 because the digits would otherwise be read as part of the hex escape.
  auto found = list_pre_update_backups(dir.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first, "20261219_101500");
}

}  // namespace
}  // namespace vesk
