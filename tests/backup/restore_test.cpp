// Restoring a backup: the safety copy and its pruning, the record checks, and the order of update,
// duplicate and insert, all in one transaction.
#include "backup/restore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "backup/backup_dir.h"
#include "db/temp_db.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

// Builds one record in the object form. The defaults make it valid, so a test changes just the
// member it is about. `id` and `amount` are JSON values, not numbers, so that null, 3.5 or a
// string can be passed too.
OJson record(OJson id, const char* bank, const char* no, OJson amount = 100.5, const char* date = "2024-05-01") {
  return {{"id", id}, {"date", date}, {"payee", "Nimal"}, {"bank", bank}, {"chequeNo", no}, {"amount", amount},
          {"createdAt", "2024-05-01T10:00:00+05:30"}, {"isCancelled", false}};
}

struct RestoreTest : ::testing::Test {
  testing::TempDb t;
  // Where the safety copies go. Listing a folder that does not exist throws, so a test whose
  // restore may not have made it creates it first.
  fs::path data = t.dir / "data";
  // Counts the restores of one test, so that each gets a stamp of its own.
  int stamp = 0;

  // Starting at 10 keeps the seconds at two digits: the first restore is stamped 20250101_120010,
  // the second 20250101_120011, and the copies' names sort in the order they were made.
  Result<RestoreSummary> restore(const OJson& records) {
    return restore_cheques(t.db, records, data, "20250101_1200" + std::to_string(10 + stamp++));
  }
  // Flattens a result to "inserted updated duplicates invalid", or to the error text, so one
  // comparison covers success and failure alike. "4 0 2 0" is four inserted and two skipped as
  // duplicates.
  std::string counts(const OJson& records) {
    auto r = restore(records);
    if (!r) return r.error();
    const auto& s = r.value();
    return std::to_string(s.inserted) + " " + std::to_string(s.updated) + " " + std::to_string(s.skipped_duplicates) +
           " " + std::to_string(s.skipped_invalid);
  }
  // The whole register as text, one line a row in id order with the fields parted by bars. Tests
  // look for "\n9|" to match an id at the start of a line; that cannot match the first row, which
  // has no line break before it.
  std::string register_text() {
    auto stmt = db_prepare(t.db,
                           "SELECT group_concat(id || '|' || issue_date || '|' || payee || '|' || bank || '|' || "
                           "cheque_no || '|' || amount || '|' || created_at || '|' || is_cancelled, '\n') "
                           "FROM (SELECT * FROM cheques ORDER BY id)");
    EXPECT_TRUE(stmt.ok());
    EXPECT_TRUE(stmt.value().step().value());
    // group_concat over no rows still answers one row, holding NULL, so an empty register reads as
    // "".
    return stmt.value().column_is_null(0) ? "" : stmt.value().column_text(0).value();
  }
  // Lists everything in the folder, not just copies, so a temporary file left behind also breaks a
  // comparison. Sorted because directory order is unspecified.
  std::vector<std::string> copies() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RestoreTest, AnEmptyBackupStillMakesTheSafetyCopy) {
  EXPECT_EQ(counts(OJson::array()), "0 0 0 0");
  EXPECT_EQ(copies(), std::vector<std::string>{"vesk_pre_restore_20250101_120010.sqlite"});
  Db copy = testing::open_test_db(data / copies()[0]);
  // SQLite looks up table names while preparing, so this fails without a step if the table is
  // missing.
  EXPECT_TRUE(db_prepare(copy, "SELECT count(*) FROM cheques").ok()) << "a whole database";
}

// The stamps run from 120010 to 120016; the two oldest, 10 and 11, are pruned. The text file
// shares the prefix but not the extension, so it is neither deleted nor counted among the five.
TEST_F(RestoreTest, SevenRestoresKeepTheFiveNewestCopies) {
  fs::create_directories(data);
  std::ofstream(data / "vesk_pre_restore_keep.txt") << "not a copy";
  for (int i = 0; i < 7; ++i) ASSERT_EQ(counts(OJson::array()), "0 0 0 0");
  EXPECT_EQ(copies(), (std::vector<std::string>{
                          "vesk_pre_restore_20250101_120012.sqlite", "vesk_pre_restore_20250101_120013.sqlite",
                          "vesk_pre_restore_20250101_120014.sqlite", "vesk_pre_restore_20250101_120015.sqlite",
                          "vesk_pre_restore_20250101_120016.sqlite", "vesk_pre_restore_keep.txt"}));
}

TEST_F(RestoreTest, IntoAnEmptyRegisterThenIntoItselfAgain) {
  // Ids 9 and 12 have the same bank and, but for case, the same number, yet both must go in: N/A
  // stands for no number and cannot be a duplicate. The null id leaves the choice to the register,
  // which gives one past the highest, 13.
  const OJson backup = {record(4, "BOC", "000101"), record(9, "HNB", "N/A"), record(12, "HNB", "n/a"),
                        record(nullptr, "BOC", "000102")};
  EXPECT_EQ(counts(backup), "4 0 0 0");
  const std::string once = register_text();
  EXPECT_NE(once.find("4|2024-05-01|Nimal|BOC|000101|100.5|2024-05-01T10:00:00+05:30|0"), std::string::npos) << once;
  EXPECT_NE(once.find("\n9|"), std::string::npos);
  EXPECT_NE(once.find("\n12|"), std::string::npos);

  OJson again = backup;
  again[3]["id"] = 13;  // the one restored without an id got 13
  // Each record now meets its own cheque under its own id, so all four are updates, and the text
  // compared next shows that updating with equal values changes nothing.
  EXPECT_EQ(counts(again), "0 4 0 0");
  EXPECT_EQ(register_text(), once);
}

TEST_F(RestoreTest, DuplicatesAndTakenIds) {
  ASSERT_EQ(counts(OJson{record(7, "BOC", "000101")}), "1 0 0 0");
  const OJson backup = {
      record(30, " boc ", "000101"),  // the number is taken under id 7
      record(7, "HNB", "000500"),     // id 7 is another cheque: a new id
      record(31, "Sampath", "9"),
      record(32, "sampath", "9"),     // the one just inserted has it
      record(33, "Sampath", "N/A"),
      record(34, "Sampath", "n/a"),
  };
  // Traced: 30 is skipped, since bank names match without regard to outer blanks and case; 7 is
  // inserted under a new id; 31 is inserted; 32 is skipped; 33 and 34 are inserted, having no real
  // number. That makes four inserts and two duplicates.
  EXPECT_EQ(counts(backup), "4 0 2 0");
  const std::string text = register_text();
  // The new id is 8 because 7 was the highest when that record's turn came; 31 is inserted after
  // it.
  EXPECT_NE(text.find("\n8|2024-05-01|Nimal|HNB|000500"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n30|"), std::string::npos);
  EXPECT_EQ(text.find("\n32|"), std::string::npos);
}

TEST_F(RestoreTest, RecordsThatAreNotValid) {
  // These four share an id and a number, which does not matter as long as each is refused. Were
  // one accepted, the inserted count would no longer be 0.
  OJson blank_payee = record(1, "BOC", "1");
  blank_payee["payee"] = "  ";
  OJson null_bank = record(1, "BOC", "1");
  null_bank["bank"] = nullptr;
  OJson no_amount = record(1, "BOC", "1");
  no_amount.erase("amount");
  OJson cancelled_text = record(1, "BOC", "1");
  cancelled_text["isCancelled"] = "yes";
  // Several dates are ten characters long with hyphens in the right places, such as "+024-05-01"
  // and "2024- 5-01", so checking length and hyphens is not enough: each other place needs a
  // digit. 2024-02-30 and 2023-02-29 are well formed but not in the calendar. The large id is
  // 2^64-1, past what a signed 64-bit id can hold. The array at the end has six items, where the
  // accepted form in the next test has eight.
  const OJson invalid = {
      record(1, "BOC", "1", 0),
      record(2, "BOC", "2", -5),
      record(3, "BOC", "3", "100"),
      record(4, "BOC", "4", 100, "2024-5-1"),
      record(5, "BOC", "5", 100, "2024-02-30"),
      record(6, "BOC", "6", 100, " 2024-05-01x"),
      record(20, "BOC", "20", 100, "+024-05-01"),
      record(21, "BOC", "21", 100, "02024-5-01"),
      record(22, "BOC", "22", 100, "-024-05-01"),
      record(23, "BOC", "23", 100, "2024-05-+1"),
      record(24, "BOC", "24", 100, "2024- 5-01"),
      record(25, "BOC", "25", 100, "2023-02-29"),
      record(3.5, "BOC", "7"),
      record("8", "BOC", "8"),
      record(18446744073709551615u, "BOC", "9"),
      blank_payee,
      null_bank,
      no_amount,
      cancelled_text,
      "a plain string",
      42,
      OJson::array({1, "2024-05-01", "Nimal", "BOC", "10", 5}),
  };
  // An invalid record is counted and passed over; it does not fail the restore.
  EXPECT_EQ(counts(invalid), "0 0 0 22");
  EXPECT_EQ(register_text(), "");
}

TEST_F(RestoreTest, OptionalMembersAndTheArrayForm) {
  // Leaves out the id, the creation time and the cancelled flag, the three members a record can do
  // without.
  OJson minimal = {{"date", "2024-05-01"}, {"payee", "A"}, {"bank", "BOC"}, {"chequeNo", "1"}, {"amount", 5}};
  OJson blank_time = record(nullptr, "BOC", "2");
  blank_time["createdAt"] = "   ";
  OJson odd_time = record(nullptr, "BOC", "3");
  odd_time["createdAt"] = " yesterday ";
  // The array form goes by position: id, date, payee, bank, cheque number, amount, creation time,
  // cancelled. The blanks around the texts are there to be trimmed.
  const OJson as_array = OJson::array({20, " 2024-06-01 ", " Kamal ", " HNB ", " 77 ", 10, nullptr, true});
  EXPECT_EQ(counts(OJson{minimal, blank_time, odd_time, as_array}), "4 0 0 0");
  const std::string text = register_text();
  EXPECT_NE(text.find("1|2024-05-01|A|BOC|1|5.0|"), std::string::npos) << text;
  // A creation time that is not blank is neither checked nor trimmed, unlike the other texts.
  EXPECT_NE(text.find("|100.5| yesterday |0"), std::string::npos) << "stored as given";
  EXPECT_NE(text.find("20|2024-06-01|Kamal|HNB|77|10.0|"), std::string::npos) << text;
  // The array's row has id 20, the highest, so its flag ends the text.
  EXPECT_TRUE(text.ends_with("|1")) << "the array form carried isCancelled true";
  // Blank and missing times become the time of the restore, in RFC 3339.
  auto stmt = db_prepare(t.db, "SELECT count(*) FROM cheques WHERE created_at GLOB '2[0-9][0-9][0-9]-*T*[+-][0-9][0-9]:[0-9][0-9]' AND id <> 3");
  ASSERT_TRUE(stmt.ok());
  ASSERT_TRUE(stmt.value().step().value());
  // Ids 1, 2 and 20: missing, blank and null. Id 3 holds " yesterday " and is left out of the
  // query.
  EXPECT_EQ(stmt.value().column_int64(0), 3);
}

TEST_F(RestoreTest, AFailingWriteLeavesTheRegisterAsItWas) {
  ASSERT_EQ(counts(OJson{record(1, "BOC", "1")}), "1 0 0 0");
  const std::string before = register_text();
  // The trigger fires on inserts alone, so updates and the records before "boom" go through and
  // there is something to undo.
  ASSERT_TRUE(db_execute_batch(t.db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON cheques WHEN NEW.cheque_no = 'boom' "
                               "BEGIN SELECT RAISE(ABORT, 'the disk said no'); END")
                  .ok());
  // Record 1 is an update with equal values, record 2 a real insert, record 3 the failure. It is
  // the row of record 2 that would show up if the transaction were not rolled back. The trigger's
  // message comes back without a prefix.
  EXPECT_EQ(counts(OJson{record(1, "BOC", "1"), record(2, "BOC", "2"), record(3, "BOC", "boom"), record(4, "BOC", "4")}),
            "the disk said no");
  EXPECT_EQ(register_text(), before);
  // One from each restore, the failed one included: the copy is not part of the transaction.
  EXPECT_EQ(copies().size(), 2u) << "the safety copies stay";
}

TEST_F(RestoreTest, NoRestoreWithoutAWholeSafetyCopy) {
  // The database can still be copied, but the copy then fails its check for the table, and the
  // restore must stop there.
  ASSERT_TRUE(db_execute_batch(t.db, "ALTER TABLE cheques RENAME TO cheques_old").ok());
  EXPECT_EQ(counts(OJson{record(1, "BOC", "1")}), "ERR_PRE_RESTORE_BACKUP: the copy has no cheques table");
  fs::create_directories(data);
  EXPECT_EQ(copies(), std::vector<std::string>{}) << "no half copy, no temporary file";
}

TEST_F(RestoreTest, ACopyNeverReplacesAnother) {
  // A folder with something in it holds the wanted name; it can be neither overwritten by a file
  // nor removed by a plain delete.
  fs::create_directories(data / "vesk_pre_restore_20250101_120000.sqlite" / "in-the-way");
  for (int i = 0; i < 2; ++i) {
    // Called directly, since the fixture's restore() would give each call a new stamp. The first
    // call finds the name taken and uses _2, the second finds both taken and uses _3.
    ASSERT_TRUE(restore_cheques(t.db, OJson::array(), data, "20250101_120000").ok());
  }
  EXPECT_EQ(copies(), (std::vector<std::string>{"vesk_pre_restore_20250101_120000.sqlite",
                                                "vesk_pre_restore_20250101_120000_2.sqlite",
                                                "vesk_pre_restore_20250101_120000_3.sqlite"}));
}

TEST_F(RestoreTest, TheCopyJustMadeIsKeptWhateverTheClockSaid) {
  fs::create_directories(data);
  // Five copies stamped ahead (a clock once set forward), made hours ago.
  for (int i = 0; i < 5; ++i) {
    const fs::path p = data / ("vesk_pre_restore_2030010" + std::to_string(i) + "_000000.sqlite");
    std::ofstream(p) << "old";
    // The ages run from ten hours for 20300100 down to six for 20300104, so names and file times
    // agree on the order of these five.
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
  }
  ASSERT_EQ(counts(OJson::array()), "0 0 0 0");
  // With six copies one has to go. By name the new one, stamped 2025, would be the oldest and be
  // deleted at once; instead 20300100 goes.
  EXPECT_EQ(copies(), (std::vector<std::string>{"vesk_pre_restore_20250101_120010.sqlite",
                                                "vesk_pre_restore_20300101_000000.sqlite",
                                                "vesk_pre_restore_20300102_000000.sqlite",
                                                "vesk_pre_restore_20300103_000000.sqlite",
                                                "vesk_pre_restore_20300104_000000.sqlite"}));
}

TEST_F(RestoreTest, AnUpdateKeepsTheStoredCreationTime) {
  ASSERT_EQ(counts(OJson{record(5, "BOC", "1")}), "1 0 0 0");
  OJson now = record(5, " boc ", "1", 250);
  now["createdAt"] = "2099-01-01T00:00:00+05:30";
  OJson blank = record(5, "BOC", "1", 300);
  blank["createdAt"] = " ";
  // Id 5 is the same cheque once the bank is trimmed and compared without case, so this is an
  // update. It stores the bank as the trimmed "boc" and the new amount, but not the 2099 time.
  EXPECT_EQ(counts(OJson{now}), "0 1 0 0");
  EXPECT_EQ(register_text(), "5|2024-05-01|Nimal|boc|1|250.0|2024-05-01T10:00:00+05:30|0");
  // On an insert a blank time becomes the time of the restore; on an update the stored one stays.
  EXPECT_EQ(counts(OJson{blank}), "0 1 0 0");
  EXPECT_EQ(register_text(), "5|2024-05-01|Nimal|BOC|1|300.0|2024-05-01T10:00:00+05:30|0");
}

TEST(RestorePayeesVouchers, EachGivenListReplacesItsTableOnly) {
  testing::TempDb t;
  ASSERT_TRUE(db_execute_batch(t.db,
                               "INSERT INTO saved_payees(name) VALUES('Old');"
                               "INSERT INTO deleted_payees(name) VALUES('Gone');"
                               "INSERT INTO vouchers(cheque_id, vch_no, data) VALUES(1, 'V1', '{}')")
                  .ok());
  auto count = [&](const char* table) {
    auto stmt = db_prepare(t.db, std::string("SELECT count(*) FROM ") + table);
    EXPECT_TRUE(stmt.value().step().value());
    return stmt.value().column_int64(0);
  };
  // nullopt leaves a table alone, while an empty list empties it.
  ASSERT_TRUE(restore_payees_vouchers(t.db, {std::nullopt, std::vector<std::string>{}, std::nullopt}).ok());
  EXPECT_EQ(count("saved_payees"), 1);
  EXPECT_EQ(count("deleted_payees"), 0);
  EXPECT_EQ(count("vouchers"), 1);

  // Of the three only "5" has both a whole number as its key and an object as its value. It
  // replaces the voucher inserted above, so the count stays 1.
  const auto vouchers = nlohmann::json::parse(R"({"5": {"vchNo": "V5"}, "12x": {"vchNo": "X"}, "6": "text"})");
  ASSERT_TRUE(restore_payees_vouchers(t.db, {std::vector<std::string>{" Kamal ", "kamal", "Nimal"},
                                             std::vector<std::string>{"Acme"}, vouchers})
                  .ok());
  // " Kamal " and "kamal" are one payee after trimming and without regard to case.
  EXPECT_EQ(count("saved_payees"), 2);
  EXPECT_EQ(count("deleted_payees"), 1);
  EXPECT_EQ(count("vouchers"), 1);

  ASSERT_TRUE(db_execute_batch(t.db, "CREATE TRIGGER refuse BEFORE INSERT ON vouchers BEGIN SELECT RAISE(ABORT, 'no'); END").ok());
  // Both payee lists are empty and would clear their tables, so the old counts of 2 and 1 prove
  // that the failure in the vouchers undid that as well.
  auto failed = restore_payees_vouchers(t.db, {std::vector<std::string>{}, std::vector<std::string>{}, vouchers});
  EXPECT_EQ(failed.error(), "no");
  EXPECT_EQ(count("saved_payees"), 2) << "rolled back as a whole";
  EXPECT_EQ(count("deleted_payees"), 1);
}

TEST(BackupDir, CreatedInsideTheDocumentsFolder) {
  testing::TempDir home;
  // Static, so the lambda can use it without a capture and still convert to a plain function
  // pointer.
  static std::string home_text;
  home_text = home.path().string();
  // Answers for HOME alone, so the result does not depend on the environment of the machine
  // running the test.
  auto env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "HOME") return home_text;
    return std::nullopt;
  };
  auto folder = ensure_backup_dir(env);
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), (home.path() / "Documents" / "Vesk" / "Backups").string());
  EXPECT_TRUE(fs::is_directory(folder.value()));
  EXPECT_TRUE(ensure_backup_dir(env).ok()) << "an existing folder is fine";
  EXPECT_FALSE(ensure_backup_dir([](const char*) -> std::optional<std::string> { return std::nullopt; }).ok());
}

}  // namespace
}  // namespace vesk
