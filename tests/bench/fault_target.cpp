// The program's back end under kill -9, driven by tests/bench/fault_sweep.sh: "prepare" makes a
// data folder, "act" starts as the program does (setup) and then does one thing that writes (the
// fifth wrong PIN, a restore's pre-restore copy, a backup file written into the backup folder)
// while strace kills it at the N-th call of a system call; "check" starts again and says whether
// what the kill left is sound.
// Run: fault_target prepare|act|check pin|copy|write <folder>   (XDG_DATA_HOME must be <folder>)
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/setup.h"
#include "commands/invoke.h"
#include "common/replace_file.h"
#include "db/pre_update_copy.h"
#include "db/settings_store.h"
#include "pin/pin_hash.h"
#include "pin/pin_lock.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk;

// Gives setup the folders below the test's root in place of the user's own, and answers the
// desktop parts, autostart and tray, without doing anything, so no desktop session is needed for
// them.
class Host : public SetupHost {
 public:
  explicit Host(fs::path root) : root_(std::move(root)) {}
  void enable_autostart() override {}
  std::optional<fs::path> roaming_app_data_dir() override { return root_; }
  std::optional<fs::path> documents_dir() override { return root_ / "docs"; }
  Result<void> build_tray(const AppContext&) override { return {}; }

 private:
  fs::path root_;
};

const std::string kBackupName = "vesk_backup_2027-01-04.json";
// The old and new contents differ in both letter and length, so a file that is cut short, empty or
// mixed equals neither of them.
const std::string kOldBackup(300'000, 'o');
const std::string kNewBackup(1'500'000, 'n');
constexpr int kCheques = 3000;

// Returns the exit code, so that a caller can report and leave in one statement.
int fail(const std::string& why) {
  std::printf("FAIL %s\n", why.c_str());
  return 1;
}

fs::path backups(const fs::path& root) { return root / "docs" / "Vesk" / "Backups"; }

// Goes through the real setup, so whatever the program repairs or clears at start-up has happened
// before a step goes on. A failed start ends the process at once with 1. The context is static
// because it has to outlive this call.
std::shared_ptr<AppState> start(const fs::path& root) {
  static AppContext ctx = build_app_context_on_thread(nullptr);
  Host host(root);
  if (auto r = setup(host, ctx); !r) {
    std::printf("FAIL start: %s\n", r.error().c_str());
    std::exit(1);
  }
  return find_app_state();
}

// Makes a blocking call of a command that answers through a callback. The promise is shared
// because a promise cannot be copied, while a callback may need to be. get() waits until the
// answer is there.
CommandResult call(const std::string& name, const Json& args) {
  auto answer = std::make_shared<std::promise<CommandResult>>();
  auto got = answer->get_future();
  invoke_handler(name, args, [answer](CommandResult r) { answer->set_value(std::move(r)); });
  return got.get();
}

std::string setting(AppState& state, const char* key) {
  auto db = state.lock_db();
  return read_setting(*db.value(), key).value_or("<none>");
}

int prepare(const std::string& mode, const fs::path& root) {
  auto state = start(root);
  auto db = state->lock_db();
  if (mode == "pin") {
    if (!set_pin_hash(*db.value(), "123456")) return fail("set the PIN");
    // Four wrong tries and no lock yet, so the single wrong PIN in act() is the fifth and sets the
    // lock.
    persist_pin_state(0, 4, *db.value());
  } else if (mode == "copy") {
    // One transaction for all the rows, so there is one commit to wait for and not 3000.
    std::string sql = "BEGIN;";
    for (int i = 0; i < kCheques; ++i) {
      sql += "INSERT INTO cheques(issue_date, payee, bank, cheque_no, amount, created_at) VALUES ('2024-06-15', 'Payee " +
             std::to_string(i) + "', 'HNB', '" + std::to_string(100000 + i) + "', 100, '2024-06-15T10:00:00+05:30');";
    }
    if (!db_execute_batch(*db.value(), sql + "COMMIT;")) return fail("fill the register");
  } else if (mode == "write") {
    fs::create_directories(backups(root));
    std::ofstream(backups(root) / kBackupName) << kOldBackup;
  }
  return 0;
}

int act(const std::string& mode, const fs::path& root) {
  start(root);
  if (mode == "pin") {
    // Run without a kill, this has to answer with the 300 second lock; any other answer means the
    // step did not reach the write under test.
    auto r = call("verify_master_pin", {{"pin", "000000"}});
    return !r.ok() && r.error() == "ERR_PIN_LOCKED:300" ? 0 : fail("answered " + (r.ok() ? r.value().dump() : r.error()));
  }
  if (mode == "copy") {
    // No records: the pre-restore copy is made but no cheque changes, which lets check() demand
    // exactly the prepared number of rows.
    auto r = call("restore_cheques", {{"records", Json::array()}});
    return r.ok() ? 0 : fail("answered " + r.error());
  }
  auto r = replace_file(backups(root) / kBackupName, kNewBackup);
  return r ? 0 : fail(r.error());
}

// Temporary files and copies' journals; the working database's own journal is SQLite's to settle.
bool is_leftover(const std::string& name) {
  return name.find(".vesk-") != std::string::npos || (name.ends_with("-journal") && name != "vesk.sqlite-journal");
}

// Starts the program first and looks afterwards, so leftovers count only if they outlast a start.
int check(const std::string& mode, const fs::path& root) {
  auto state = start(root);
  const fs::path data = root / "com.vesk.cheques";
  for (const fs::path& folder : {data, backups(root)}) {
    std::error_code ec;
    // With an error code a missing folder gives an empty loop and no exception; the backup folder
    // need not exist in every mode.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      if (is_leftover(e.path().filename().string())) return fail("left over: " + e.path().string());
    }
  }
  if (mode == "pin") {
    const std::string count = setting(*state, "master_pin_fail_count");
    const std::string until = setting(*state, "master_pin_locked_until");
    auto pin = state->lock_pin_state();
    // The kill may fall before or after the write, so both states are sound: four tries and no
    // lock, or a count of 0 with a lock still running. A mix such as count 0 with no lock would
    // hand out five new tries. The state in memory is compared too, as that is what the start
    // loaded.
    const bool before = count == "4" && until == "0" && pin.value()->fail_count == 4;
    const bool after = count == "0" && until != "0" && pin.value()->locked_until > unix_now();
    if (!before && !after) return fail("count " + count + ", locked until " + until + ": fresh tries");
    return 0;
  }
  if (mode == "copy") {
    int copies = 0;
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with("vesk_pre_restore_")) continue;
      ++copies;
      // No copy at all is fine, since the kill may come before it is finished, but a file under
      // the final name must be a whole database.
      if (auto ok = check_database_copy(e.path()); !ok) return fail(name + ": " + ok.error());
    }
    if (copies > 1) return fail(std::to_string(copies) + " copies of one restore");
    auto db = state->lock_db();
    auto stmt = db_prepare(*db.value(), "SELECT count(*) FROM cheques");
    if (!stmt || !stmt.value().step().value() || stmt.value().column_int64(0) != kCheques) return fail("the register");
    return 0;
  }
  std::ifstream in(backups(root) / kBackupName, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file reads as empty text and so fails here as well.
  if (text != kOldBackup && text != kNewBackup) return fail("the backup file holds " + std::to_string(text.size()) + " bytes of neither");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fault_target prepare|act|check pin|copy|write <folder>\n");
    return 2;
  }
  const std::string step = argv[1], mode = argv[2];
  const fs::path root = argv[3];
  if (step == "prepare") return prepare(mode, root);
  if (step == "act") return act(mode, root);
  return check(mode, root);
}
