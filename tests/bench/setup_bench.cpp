// Start-up time of setup on a register of 100,000 cheques: a normal start, and a first start after
// an update (which also makes the pre-update copy and prunes the older ones). Each is given as the
// time on the main thread and as the time until the register migrations beside it are done too.
// Run: build/tests/setup_bench [rounds] [cheques]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/setup.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk;

// Runs the real setup with a host that does nothing for autostart and the tray, and that holds the
// background job back. time_setup_ms reads the clock when setup returns and again after running
// the held job on the same thread. main runs setup once to create the tables, fills them, then
// averages normal starts and starts with a changed last_run_version. The registered state is
// cleared before the file is opened by a plain connection.
class BenchHost : public SetupHost {
 public:
  explicit BenchHost(fs::path roaming) : roaming_(std::move(roaming)) {}
  void enable_autostart() override {}
  std::optional<fs::path> roaming_app_data_dir() override { return roaming_; }
  Result<void> build_tray(const AppContext&) override { return {}; }
  // Held, so setup's own time is measured first; the caller runs it right after.
  void run_in_background(std::function<void()> job) override { held_ = std::move(job); }
  void run_held() {
    // Setup may have handed over no job, for instance when it failed early. Clearing the slot
    // afterwards keeps a job from running again in the next round.
    if (held_) held_();
    held_ = nullptr;
  }

 private:
  std::function<void()> held_;
  fs::path roaming_;
};

// Opens and closes a connection of its own for each call, so none stays open while setup is timed.
// The error text belongs to SQLite and is released with sqlite3_free, which accepts null.
bool exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", err ? err : "sqlite error");
  sqlite3_free(err);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

// Needs the cheques table to exist already. The first insert that fails ends the loop and makes
// the result false.
bool fill_register(const fs::path& file, int cheques) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO cheques (issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                     -1, &stmt, nullptr);
  const char* banks[] = {"Sampath Bank", "Commercial Bank", "People's Bank", "AXIS Bank", "Hatton National Bank"};
  bool ok = true;
  for (int i = 0; i < cheques && ok; ++i) {
    char date[16], number[16], created[40], payee[32];
    // i = 100 gives year 24 (20 + 4), month 05 and day 17, so "2024-05-17". Days go from 1 to 28
    // and fit each month.
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 20 + i % 6, 1 + i % 12, 1 + i % 28);
    std::snprintf(number, sizeof number, "%06d", i);
    // The minutes change with each row and the seconds once in 60 rows: i = 100 gives T09:40:01.
    std::snprintf(created, sizeof created, "%sT09:%02d:%02d+05:30", date, i % 60, (i / 60) % 60);
    std::snprintf(payee, sizeof payee, "Payee %d", i % 900);
    sqlite3_bind_text(stmt, 1, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, payee, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, banks[i % 5], -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, number, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(stmt, 5, 1000.0 + i);
    sqlite3_bind_text(stmt, 6, created, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 7, i % 50 == 0);
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

// The second time includes the first, as both are measured from the same start.
struct SetupTimes {
  double main_thread = 0;
  double with_migrations = 0;
};

SetupTimes time_setup_ms(BenchHost& host, const AppContext& ctx) {
  // The previous run's state is cleared before the clock starts, so that work isn't measured.
  register_app_state(nullptr);
  const auto start = std::chrono::steady_clock::now();
  auto r = setup(host, ctx);
  const auto returned = std::chrono::steady_clock::now();
  host.run_held();
  const auto done = std::chrono::steady_clock::now();
  // Tested only after both clock readings, so it adds nothing to the times.
  if (!r) {
    std::fprintf(stderr, "setup failed: %s\n", r.error().c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(returned - start).count(),
          std::chrono::duration<double, std::milli>(done - start).count()};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int cheques = argc > 2 ? std::atoi(argv[2]) : 100000;
  test::TempDir roaming;
  BenchHost host(roaming.path());
  const AppContext ctx = build_app_context_on_thread(nullptr);
  // This path has to be the one setup uses under the host's roaming directory, because the
  // register is filled and changed there directly.
  const fs::path data = roaming.path() / ctx.config.identifier;
  const fs::path db = data / "vesk.sqlite";

  // The times of this run are dropped; it is needed because the filling expects the tables.
  time_setup_ms(host, ctx);  // creates the schema
  register_app_state(nullptr);
  if (!fill_register(db, cheques)) return 1;
  std::printf("register: %d cheques, %.1f MiB\n", cheques, fs::file_size(db) / 1048576.0);

  SetupTimes normal, updated;
  const auto add = [](SetupTimes& sum, SetupTimes t) {
    sum.main_thread += t.main_thread;
    sum.with_migrations += t.with_migrations;
  };
  for (int i = 0; i < rounds; ++i) add(normal, time_setup_ms(host, ctx));
  for (int i = 0; i < rounds; ++i) {
    register_app_state(nullptr);
    // Repeated before each round and outside the timing, so that each round starts from the same
    // stored version. It changes the settings row left by an earlier setup.
    if (!exec(db, "UPDATE settings SET value = '2.0.3' WHERE key = 'last_run_version'")) return 1;
    add(updated, time_setup_ms(host, ctx));
  }
  // Lets go of the last state while the temporary directory object still exists.
  register_app_state(nullptr);
  std::printf("setup, normal start: %.1f ms on the main thread, %.1f ms with the migrations (mean of %d)\n",
              normal.main_thread / rounds, normal.with_migrations / rounds, rounds);
  std::printf(
      "setup, first start after an update (with the pre-update copy): %.1f ms on the main thread, %.1f ms with the "
      "migrations (mean of %d)\n",
      updated.main_thread / rounds, updated.with_migrations / rounds, rounds);
  return 0;
}
