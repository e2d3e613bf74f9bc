#include "db/open_database.h"

#include <sqlite3.h>

namespace vesk {

Result<Db> open_database(const std::filesystem::path& path) {
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  // The handle is closed by Db whether or not the open succeeded.
  Db db(handle);
  if (rc != SQLITE_OK) return make_error(handle ? db_error_text(db) : sqlite3_errstr(rc));
  if (sqlite3_busy_timeout(handle, kBusyTimeoutMs) != SQLITE_OK) return make_error(db_error_text(db));
  return Result<Db>(std::move(db));
}

}  // namespace vesk
