#pragma once
// A fresh database file in its own temporary folder, with the program's tables.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_state.h"
#include "db/db.h"

namespace vesk::testing {

inline constexpr const char* kTestSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS cheques (id INTEGER PRIMARY KEY, issue_date TEXT NOT NULL, payee TEXT NOT NULL, "
    "bank TEXT NOT NULL, cheque_no TEXT NOT NULL, amount REAL NOT NULL, created_at TEXT NOT NULL, "
    "is_cancelled BOOLEAN NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS error_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT NOT NULL, "
    "message TEXT NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS ux_cheques_bank_number ON cheques(lower(trim(bank)), lower(trim(cheque_no))) "
    "WHERE lower(trim(cheque_no)) <> 'n/a' AND trim(cheque_no) <> '';"
    "CREATE TABLE IF NOT EXISTS saved_payees (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS deleted_payees (name TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS vouchers (cheque_id INTEGER PRIMARY KEY, vch_no TEXT NOT NULL DEFAULT '', "
    "data TEXT NOT NULL);";

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Opens `file` as the program does (read-write, create, URI, no mutex).
inline Db open_test_db(const std::filesystem::path& file) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(handle);
    throw std::runtime_error("cannot open test database");
  }
  return Db(handle);
}

// A temporary folder holding "vesk.sqlite" with the tables created.
struct TempDb {
  TempDir dir;
  Db db = open_test_db(dir.path() / "vesk.sqlite");
  explicit TempDb(bool with_schema = true) {
    if (with_schema && !db_execute_batch(db, kTestSchema)) throw std::runtime_error("schema failed");
  }
};

// Registers an AppState over a fresh database for the life of the object.
struct RegisteredState {
  TempDir dir;
  std::shared_ptr<AppState> state;
  RegisteredState() {
    Db db = open_test_db(dir.path() / "vesk.sqlite");
    if (!db_execute_batch(db, kTestSchema)) throw std::runtime_error("schema failed");
    state = std::make_shared<AppState>(std::move(db), PinState{}, "test-installation");
    register_app_state(state);
  }
  ~RegisteredState() { register_app_state(nullptr); }
  // Runs fn(Db&) with the lock held.
  template <class Fn>
  auto with_db(Fn&& fn) {
    auto lock = state->lock_db();
    if (!lock) throw std::runtime_error(lock.error());
    return fn(*lock.value());
  }
};

}  // namespace vesk::testing
