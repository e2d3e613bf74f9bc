#pragma once
// A fresh database file in its own temporary folder, with the program's tables.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_state.h"
#include "db/db.h"
#include "db/schema.h"
#include "support/temp_dir.h"

namespace vesk::testing {

using TempDir = vesk::test::TempDir;

// The program's own schema on a fresh connection.
inline void create_test_schema(Db& db) {
  if (!create_schema(db).ok()) {
    throw std::runtime_error("schema failed");
  }
}

// Opens `file` as the program does (read-write, create, URI, no mutex).
inline Db open_test_db(const std::filesystem::path& file) {
  sqlite3* handle = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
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
    if (with_schema) create_test_schema(db);
  }
};

// Registers an AppState over a fresh database for the life of the object.
struct RegisteredState {
  TempDir dir;
  std::shared_ptr<AppState> state;
  RegisteredState() {
    Db db = open_test_db(dir.path() / "vesk.sqlite");
    create_test_schema(db);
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
