#pragma once
// The working connection of the program.
#include <filesystem>

#include "common/result.h"
#include "db/db.h"

namespace vesk {

inline constexpr int kBusyTimeoutMs = 3000;

// Read-write, create, URI and no-mutex (the AppState.db lock serialises every use), then a busy
// time-out of 3000 ms. No pragma: journal mode and the rest stay at SQLite's defaults.
Result<Db> open_database(const std::filesystem::path& path);

}  // namespace vesk
