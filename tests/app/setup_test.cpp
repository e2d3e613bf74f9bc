/*
 * Runs the application's start-up on real SQLite files in a temporary data folder and checks what
 * it leaves behind: files, tables, settings, logged errors and the registered state. A fake host
 * takes the place of the desktop, records the calls made to it and can fail the tray or hold back
 * the background job, which runs the migrations. A raw SQLite connection prepares old databases
 * and reads the results. The registered state is shared by the whole process, so the fixture
 * clears it around each test, and a test that starts twice clears it in between. The last test
 * covers the lock that guards the PIN state.
 */
#include "app/setup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/local_time.h"
#include "db/settings_store.h"
#include "support/call_command.h"
#include "support/temp_dir.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Three of the host calls are recorded in order, so comparing `calls` with a list checks both
// which steps ran and their sequence. Background jobs and the documents lookup are not recorded.
class FakeHost : public SetupHost {
 public:
  explicit FakeHost(std::optional<fs::path> roaming) : roaming_(std::move(roaming)) {}
  void enable_autostart() override { calls.push_back("autostart"); }
  std::optional<fs::path> roaming_app_data_dir() override {
    calls.push_back("data dir");
    return roaming_;
  }
  Result<void> build_tray(const AppContext&) override {
    calls.push_back("tray");
    // The call is recorded before the failure, so a tray that fails still appears in `calls`.
    if (tray_error) return make_error(*tray_error);
    return {};
  }
  void run_in_background(std::function<void()> job) override {
    // By default the job runs inside this call, so the migrations are done when setup returns and
    // a test can look at the database at once. When held, nothing runs until the test calls the
    // stored job itself.
    if (hold_background) held.push_back(std::move(job));
    else job();
  }
  std::optional<fs::path> documents_dir() override { return documents; }
  std::vector<std::string> calls;
  std::optional<fs::path> documents;  // none: the tests never touch the real Documents folder
  std::optional<std::string> tray_error;
  bool hold_background = false;
  std::vector<std::function<void()>> held;

 private:
  std::optional<fs::path> roaming_;
};

// A raw connection to look at what setup left behind, independent of the code under test.
class Peek {
 public:
  // Opened without the create flag, so looking at a database that is not there does not make one.
  explicit Peek(const fs::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~Peek() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    // The message is SQLite's own allocation and null on success, so it is copied before being
    // freed and used in the assertion after that.
    const std::string text = err ? err : "";
    sqlite3_free(err);
    // A fatal assertion leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  // Reads column 0 only, which is why queries needing more join their columns with `||`. An SQL
  // NULL comes back as the text "NULL".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // A failed prepare leaves the statement null. The expectation above has then recorded the
    // failure, and the result is an empty list.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(stmt, 0);
      out.push_back(t ? reinterpret_cast<const char*>(t) : "NULL");
    }
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override { register_app_state(nullptr); }
  // TearDown runs before the fixture's members are destroyed, so the registration is dropped while
  // the temporary folder still exists.
  void TearDown() override { register_app_state(nullptr); }

  Result<void> run_setup() { return setup(host_, ctx_); }
  fs::path data_dir() const { return roaming_.path() / ctx_.config.identifier; }
  fs::path db_file() const { return data_dir() / "vesk.sqlite"; }
  // Gives the complete folder listing, so comparing it with a set also catches stray journals and
  // copies. The folder must exist: this iterator throws if it does not.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(data_dir())) names.insert(e.path().filename().string());
    return names;
  }
  // A database as an older version left it: no is_cancelled column, the given stored version.
  void make_old_database(const std::string& version) {
    fs::create_directories(data_dir());
    sqlite3* db = nullptr;
    // This open creates the empty file, which the connection below needs because it does not
    // create one.
    sqlite3_open(db_file().c_str(), &db);
    sqlite3_close(db);
    Peek old(db_file());
    old.exec(
        "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "CREATE TABLE cheques (id INTEGER PRIMARY KEY, issue_date TEXT NOT NULL, payee TEXT NOT NULL, "
        "bank TEXT NOT NULL, cheque_no TEXT NOT NULL, amount REAL NOT NULL, created_at TEXT NOT NULL);"
        "INSERT INTO cheques VALUES (1, '2025-01-02', 'Alpha', 'Sampath Bank', '000101', 1500.0, "
        "'2025-01-02T10:00:00+05:30');"
        "INSERT INTO settings VALUES ('last_run_version', '" +
        version + "');");
  }

  // Declared before the host because members are built in this order and the host takes its path.
  test::TempDir roaming_;
  FakeHost host_{roaming_.path()};
  AppContext ctx_ = build_app_context_on_thread(nullptr);
};

TEST_F(SetupTest, FirstStartCreatesEverythingAndLogsNothing) {
  auto r = run_setup();
  ASSERT_TRUE(r.ok()) << r.error();
  // The tray comes last, after the data folder is known.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"autostart", "data dir", "tray"}));
  EXPECT_EQ(files(), std::set<std::string>{"vesk.sqlite"});

  Peek db(db_file());
  // The name filter leaves out SQLite's internal tables and the indexes it makes by itself for
  // keys.
  EXPECT_EQ(
      db.rows("SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite_%' "
              "ORDER BY name"),
      (std::vector<std::string>{"banks", "cheques", "deleted_payees", "error_logs", "idx_cheques_created_at",
                                "idx_cheques_date", "saved_payees", "settings", "ux_cheques_bank_number", "vouchers"}));
  EXPECT_TRUE(db.rows("SELECT message FROM error_logs").empty());
  // Joining key and value shows in one comparison that the version is the only setting a first
  // start writes.
  EXPECT_EQ(db.rows("SELECT key || '=' || value FROM settings"), std::vector<std::string>{"last_run_version=2.1.0"});

  std::shared_ptr<AppState> state = find_app_state();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->installation_id.size(), 32u);
  auto pin = state->lock_pin_state();
  ASSERT_TRUE(pin.ok());
  EXPECT_EQ(pin.value()->fail_count, 0u);
  EXPECT_EQ(pin.value()->locked_until, 0);
}

TEST_F(SetupTest, OlderDatabaseIsCopiedAndGainsIsCancelled) {
  // The stored 2.0.3 differs from the running 2.1.0, which is what triggers the copy. Tests that
  // store 2.1.0 get none.
  make_old_database("2.0.3");
  auto r = run_setup();
  ASSERT_TRUE(r.ok()) << r.error();
  const auto names = files();
  ASSERT_EQ(names.size(), 2u);
  // The set is sorted and '.' comes before '_', so "vesk.sqlite" is first and the copy is last.
  // Only the prefix is compared, as the rest of the name varies.
  EXPECT_EQ(names.rbegin()->rfind("vesk_pre_update_2.0.3_to_2.1.0_", 0), 0u) << *names.rbegin();
  {
    Peek db(db_file());
    // The row from before the column existed reads as not cancelled.
    EXPECT_EQ(db.rows("SELECT payee || ':' || is_cancelled FROM cheques"), std::vector<std::string>{"Alpha:0"});
    EXPECT_EQ(db.rows("SELECT value FROM settings WHERE key = 'last_run_version'"), std::vector<std::string>{"2.1.0"});
    EXPECT_TRUE(db.rows("SELECT message FROM error_logs").empty());
  }

  // The second start finds the column and the version in place: no new copy, nothing logged.
  register_app_state(nullptr);
  ASSERT_TRUE(run_setup().ok());
  EXPECT_EQ(files(), names);
  Peek db(db_file());
  EXPECT_EQ(db.rows("SELECT count(*) FROM pragma_table_info('cheques') WHERE name = 'is_cancelled'"),
            std::vector<std::string>{"1"});
  EXPECT_TRUE(db.rows("SELECT message FROM error_logs").empty());
}

TEST_F(SetupTest, NotADatabaseEndsStartUpAndLeavesNoCopy) {
  fs::create_directories(data_dir());
  // 8192 bytes without the SQLite header. Opening such a file succeeds, and SQLite reports the
  // error only when it first reads a page.
  std::ofstream(db_file()) << std::string(8192, 'v');
  auto r = run_setup();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "file is not a database");
  EXPECT_EQ(files(), std::set<std::string>{"vesk.sqlite"});
  EXPECT_EQ(find_app_state(), nullptr);
  // No "tray" entry: setup returned before it got that far.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"autostart", "data dir"}));
}

TEST_F(SetupTest, DuplicateChequeNumbersEndStartUpAtTheUniqueIndex) {
  make_old_database("2.1.0");
  // Differs from the existing row only in case and outer spaces: ' sampath bank ' with '000101 '
  // against 'Sampath Bank' with '000101'. The unique index treats them as the same cheque, so it
  // cannot be built. The temporary connection closes at the end of this statement, before setup
  // opens the file.
  Peek(db_file()).exec(
      "INSERT INTO cheques VALUES (2, '2025-01-03', 'Beta', ' sampath bank ', '000101 ', 10.0, "
      "'2025-01-03T10:00:00+05:30');");
  auto r = run_setup();
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("UNIQUE constraint failed"), std::string::npos) << r.error();
  EXPECT_EQ(find_app_state(), nullptr);
}

TEST_F(SetupTest, DataFolderFailuresStopStartUp) {
  FakeHost no_folder(std::nullopt);
  auto r = setup(no_folder, ctx_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "app data directory");

  // A regular file stands where the parent folder should be, so the data folder below it cannot be
  // created.
  std::ofstream(roaming_ / "blocked") << "a file, not a folder";
  FakeHost blocked(roaming_ / "blocked");
  r = setup(blocked, ctx_);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "create app data");
  EXPECT_EQ(find_app_state(), nullptr);
}

TEST_F(SetupTest, TrayFailureEndsStartUp) {
  // Unlike a failed migration, which is reported while start-up goes on, a tray error ends setup,
  // and the host's text comes back unchanged.
  host_.tray_error = "no tray";
  auto r = run_setup();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "no tray");
}

TEST_F(SetupTest, LoadsTheLockOutState) {
  // Stored text is read strictly, and anything unreadable counts as 0. A leading plus is accepted
  // ("+3" gives 3), a leading space is not (" 3" gives 0), and 4294967296 is one more than 32 bits
  // hold, so it gives 0 as well. Each value stands alone: with " 3" and "-5" the count falls to 0
  // while the time stays -5.
  struct Case {
    const char* fail_count;
    const char* locked_until;
    std::uint32_t want_count;
    std::int64_t want_until;
  } cases[] = {
      {"3", "1766140000", 3, 1766140000}, {" 3", "-5", 0, -5}, {"+3", "+7", 3, 7}, {"abc", " 9", 0, 0},
      {"4294967296", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fail_count) + " / " + c.locked_until);
    register_app_state(nullptr);
    make_old_database("2.1.0");
    Peek(db_file()).exec(std::string("INSERT INTO settings VALUES ('master_pin_fail_count', '") + c.fail_count +
                         "'), ('master_pin_locked_until', '" + c.locked_until + "');");
    ASSERT_TRUE(run_setup().ok());
    auto pin = find_app_state()->lock_pin_state();
    ASSERT_TRUE(pin.ok());
    EXPECT_EQ(pin.value()->fail_count, c.want_count);
    EXPECT_EQ(pin.value()->locked_until, c.want_until);
    // The state goes first, then the folder, so the next round's CREATE TABLE statements meet an
    // empty place.
    register_app_state(nullptr);
    fs::remove_all(data_dir());
  }
}

TEST_F(SetupTest, FailedMigrationsAreReportedAndStartUpGoesOn) {
  make_old_database("2.1.0");
  // Each part breaks one migration. The trigger refuses to delete the `master_pin` row,
  // `deleted_payees` is not JSON, and cheque 2 cannot move from 'AXIX Bank' to 'AXIS Bank' because
  // cheque 3 already holds number 000777 there.
  Peek(db_file()).exec(
      "INSERT INTO settings VALUES ('master_pin', '123456'), ('saved_payees', '[\"Alpha\"]'), "
      "('deleted_payees', 'not json');"
      "INSERT INTO cheques VALUES (2, '2025-01-03', 'Beta', 'AXIX Bank', '000777', 10.0, 'c'), "
      "(3, '2025-01-04', 'Gamma', 'AXIS Bank', '000777', 20.0, 'c');"
      "CREATE TRIGGER keep_pin BEFORE DELETE ON settings WHEN old.key = 'master_pin' "
      "BEGIN SELECT RAISE(ABORT, 'pin key is kept'); END;");
  ::testing::internal::CaptureStderr();
  auto r = run_setup();
  // The capture is ended before the first assertion, since a failing one would return and leave
  // stderr captured.
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_NE(err.find("Master PIN migration failed: pin key is kept\n"), std::string::npos) << err;

  Peek db(db_file());
  // An exact list, so it also shows that the PIN failure went to stderr and not into this table.
  EXPECT_EQ(db.rows("SELECT message FROM error_logs ORDER BY id"),
            (std::vector<std::string>{"bank rename: 1 cheque(s) kept the old name (number already used)",
                                      "payee/voucher migration kept unreadable data: [\"deleted_payees\"]"}));
  // The readable list was moved even though the other one could not be.
  EXPECT_EQ(db.rows("SELECT name FROM saved_payees"), std::vector<std::string>{"Alpha"});
  // 19 characters is the length of a date and time to the second, such as "2025-01-02 10:00:00".
  EXPECT_EQ(db.rows("SELECT timestamp FROM error_logs")[0].size(), 19u);
}

TEST_F(SetupTest, FailedPreUpdateCopyIsLoggedAfterTheMigrations) {
  make_old_database("2.0.3");
  // A register the copy's check cannot find: the copy is not kept.
  Peek(db_file()).exec("INSERT INTO settings VALUES ('saved_payees', '{}'); ALTER TABLE cheques RENAME TO cheques_v0;");
  ASSERT_TRUE(run_setup().ok());
  Peek db(db_file());
  // '{}' is valid JSON but not a list, so the payee migration counts it as unreadable. The ids
  // show the order of writing: the copy's failure is logged after the migration's message.
  const auto messages = db.rows("SELECT message FROM error_logs ORDER BY id");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "payee/voucher migration kept unreadable data: [\"saved_payees\"]");
  EXPECT_EQ(messages[1], "pre-update backup failed: the copy has no cheques table");
  EXPECT_EQ(files(), std::set<std::string>{"vesk.sqlite"});
  // The version moves on even though the copy failed.
  EXPECT_EQ(db.rows("SELECT value FROM settings WHERE key = 'last_run_version'"), std::vector<std::string>{"2.1.0"});
}

TEST_F(SetupTest, AStartRemovesWhatKilledWritesLeftBehind) {
  make_old_database("2.1.0");
  test::TempDir documents;
  host_.documents = documents.path();
  const fs::path backups = documents.path() / "Vesk" / "Backups";
  fs::create_directories(backups);
  // The name with a leading dot and a ".vesk-" ending is an interrupted write and must go. The
  // plain name is a finished backup and must stay.
  for (const char* name : {".vesk_backup_2027-01-04.json.vesk-0123456789ab", "vesk_backup_2027-01-04.json"}) {
    std::ofstream(backups / name) << "{}";
  }
  // A journal beside a copy marks it as unfinished: the one ending in 101011 goes together with
  // its journal, while 101012 has none and stays.
  for (const char* name : {".installation-id.vesk-0123456789ab", ".vesk_pre_restore_20270104_101010.sqlite.vesk-abcdefabcdef",
                           ".vesk_pre_restore_20270104_101010.sqlite.vesk-abcdefabcdef-journal",
                           "vesk_pre_restore_20270104_101011.sqlite", "vesk_pre_restore_20270104_101011.sqlite-journal",
                           "vesk_pre_restore_20270104_101012.sqlite"}) {
    std::ofstream(data_dir() / name) << "x";
  }
  ASSERT_TRUE(run_setup().ok());
  EXPECT_EQ(files(), (std::set<std::string>{"vesk.sqlite", "vesk_pre_restore_20270104_101012.sqlite"}));
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(backups)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"vesk_backup_2027-01-04.json"});
}

TEST_F(SetupTest, CommandsMadeBeforeTheMigrationsRanWaitForThem) {
  make_old_database("2.1.0");
  // The old bank name is stored with a leading space and in lower case, and the rename still has
  // to find it.
  Peek(db_file()).exec(
      "INSERT INTO cheques VALUES (2, '2025-01-03', 'Beta', ' axix bank', '000777', 10.0, 'c');"
      "INSERT INTO settings VALUES ('bank_cheque_numbers', '{\"AXIX Bank\":\"000778\"}'), "
      "('default_bank', 'AXIX Bank');");
  host_.hold_background = true;
  ASSERT_TRUE(run_setup().ok());
  ASSERT_EQ(host_.held.size(), 1u);

  // The page's first calls arrive while the migrations have not run yet: a print of the same
  // number under the new name, the banks of the register and two bank-keyed settings.
  const auto later = [](std::string name, Json args) {
    // The async policy gives each call a thread of its own. A deferred call would not start until
    // asked for its result, and wait_for would answer `deferred` instead of `timeout`.
    return std::async(std::launch::async, [name, args] { return testing::call_command(name, args); });
  };
  auto print = later("save_cheque", {{"issueDate", "2025-03-10"}, {"payee", "Nimal"}, {"bank", "AXIS Bank"},
                                     {"chequeNo", "000777"}, {"amount", 50}});
  auto banks = later("get_history_banks", Json::object());
  auto numbers = later("get_app_setting", {{"key", "bank_cheque_numbers"}, {"defaultVal", "{}"}});
  auto default_bank = later("get_app_setting", {{"key", "default_bank"}, {"defaultVal", "Default"}});
  // The first wait gives all the calls 200 ms to finish too early, so the second needs no time of
  // its own.
  EXPECT_EQ(print.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_EQ(banks.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

  // Runs the migrations on the test's thread, after which the waiting calls can finish.
  host_.held.front()();
  const auto print_answer = print.get();
  // The refusal proves the order: number 000777 belongs to AXIS Bank only once the rename has
  // moved Beta's cheque there.
  ASSERT_FALSE(print_answer.ok());
  EXPECT_EQ(print_answer.error(), "This cheque number (000777) has already been printed for AXIS Bank.");
  EXPECT_EQ(testing::answer_value(banks.get()), (Json{"AXIS Bank", "Sampath Bank"}));
  EXPECT_EQ(testing::answer_value(numbers.get()), R"({"AXIS Bank":"000778"})");
  EXPECT_EQ(testing::answer_value(default_bank.get()), "AXIS Bank");
  Peek db(db_file());
  EXPECT_TRUE(db.rows("SELECT message FROM error_logs").empty());
  EXPECT_EQ(db.rows("SELECT value FROM settings WHERE key = 'last_run_version'"), std::vector<std::string>{"2.1.0"});
}

TEST(AppStateLocks, AHolderThatThrowsMakesTheLockUnusable) {
  // The first hold ends normally and leaves the lock usable. The second throws after changing the
  // count, so its holder is destroyed during unwinding, and from then on lock() answers with the
  // error instead of handing out a half-changed state.
  Guarded<PinState> pin(PinState{});
  {
    auto held = pin.lock(kPinStateUnavailable);
    ASSERT_TRUE(held.ok());
    held.value()->fail_count = 2;
  }
  try {
    auto held = pin.lock(kPinStateUnavailable);
    held.value()->fail_count = 3;
    throw std::runtime_error("failed halfway");
  } catch (const std::runtime_error&) {
  }
  auto again = pin.lock(kPinStateUnavailable);
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error(), "PIN state unavailable");
}

}  // namespace
}  // namespace vesk
