/*
 * Copies the database file when the version stored in it differs from the running one, and limits
 * how many such copies stay. The copy is written under a temporary name, checked, and then renamed
 * to a free final name; older copies are pruned only after that, so a failed attempt costs none of
 * them. Listing and clean-up recognise copies purely by file name, so the prefix, the stamp at the
 * end of the stem and the suffix must stay in step with the name built in make_pre_update_copy.
 * All work here uses raw SQLite handles rather than Db.
 */
#include "db/pre_update_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "common/replace_file.h"
#include "common/text.h"
#include "config/version.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".sqlite";
constexpr std::size_t kStampLength = 15;
constexpr int kPagesPerStep = 100;

// Closes a handle that sqlite3_open_v2 gave back, whether or not the open succeeded.
struct ConnectionCloser {
  sqlite3* db = nullptr;
  // Closing a null handle does nothing, so code that closes early sets `db` to null to prevent a
  // second close.
  ~ConnectionCloser() { sqlite3_close(db); }
};

// Each failure gives no value: a file that does not open, no settings table, no such row, or a
// value that is not text. The caller then treats the version as unknown.
std::optional<std::string> read_stored_version(const fs::path& database) {
  ConnectionCloser conn;
  if (sqlite3_open_v2(database.c_str(), &conn.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return std::nullopt;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn.db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  std::optional<std::string> version;
  sqlite3_bind_text(stmt, 1, "last_run_version", -1, SQLITE_STATIC);
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text belongs to the statement and must be copied before the finalize below. The byte
    // count is asked for after the text, as SQLite advises.
    version.emplace(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  // Finalized before `conn` goes out of scope, since sqlite3_close refuses a connection that still
  // has statements.
  sqlite3_finalize(stmt);
  return version;
}

// Removes a file, never a folder; failures are the caller's to ignore.
void remove_file_quietly(const fs::path& path) {
  std::error_code ec;
  // Looks at the link itself, so a link to a folder is removed as a link and its target stays.
  if (fs::is_directory(fs::symlink_status(path, ec))) return;
  fs::remove(path, ec);
}

}  // namespace

// Replaces per character, not per byte: "1.2 é" becomes "1.2__", although the last letter takes
// two bytes. The result is plain ASCII without path separators.
std::string sanitize_file_part(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_utf8_char(text, [&](std::string_view ch) {
    const unsigned char c = static_cast<unsigned char>(ch[0]);
    const bool keep = ch.size() == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                         c == '-' || c == '.');
    out.push_back(keep ? static_cast<char>(c) : '_');
  });
  return out;
}

// Copies through SQLite's backup interface, so `source` must be an open connection. An existing
// destination is deleted first, and a failed copy leaves no partial file behind.
Result<void> copy_database_file(sqlite3* source, const fs::path& destination) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(destination, ec))) {
    if (!fs::remove(destination, ec) || ec) {
      return make_error(ec ? ec.message() : "could not delete the existing file " + destination.string());
    }
  }

  std::string failure;
  {
    ConnectionCloser dest;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(destination.c_str(), &dest.db, flags, nullptr) != SQLITE_OK) {
      // A null handle means that SQLite could not allocate one, so there is no connection to ask
      // for a message.
      failure = dest.db ? sqlite3_errmsg(dest.db) : sqlite3_errstr(SQLITE_NOMEM);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", source, "main"); !backup) {
      failure = sqlite3_errmsg(dest.db);
    } else {
      int rc = SQLITE_OK;
      do {
        // SQLITE_OK means that pages remain: a database of 250 pages takes steps of 100, 100 and
        // 50, and the last returns SQLITE_DONE.
        rc = sqlite3_backup_step(backup, kPagesPerStep);
      } while (rc == SQLITE_OK);
      // Busy and locked end the copy too: a start-up copy must not wait on another program.
      const int finish = sqlite3_backup_finish(backup);
      // The step result is examined first because sqlite3_backup_finish does not report a busy or
      // locked step as a failure.
      if (rc != SQLITE_DONE) {
        failure = sqlite3_errstr(rc);
      } else if (finish != SQLITE_OK) {
        failure = sqlite3_errmsg(dest.db);
      }
    }
    // Closed by hand so that a failing close counts as a failed copy. The block ends before the
    // clean-up below, so the file is no longer held open by a successful close when that runs.
    if (failure.empty() && sqlite3_close(dest.db) != SQLITE_OK) failure = sqlite3_errmsg(dest.db);
    if (failure.empty()) dest.db = nullptr;
  }
  if (!failure.empty()) {
    remove_file_quietly(destination);
    return make_error(failure);
  }
  return {};
}

// Entries come in directory order, unsorted. A folder that cannot be opened gives an empty list,
// and an error midway ends the walk with what was found so far.
std::vector<std::pair<std::string, fs::path>> list_pre_update_backups(const fs::path& folder) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return found;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path path = it->path();
    const std::string name = utf8_lossy(path.filename().native());
    if (!name.starts_with(kPreUpdatePrefix) || !name.ends_with(kSuffix)) continue;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - kSuffix.size());
    if (stem.size() < kStampLength) continue;
    const std::string_view stamp = stem.substr(stem.size() - kStampLength);
    // The stamp is cut by bytes, so in a foreign name the cut may fall inside a multi-byte
    // character; such a name is skipped.
    if (is_utf8_continuation(static_cast<unsigned char>(stamp.front()))) continue;
    found.emplace_back(std::string(stamp), path);
  }
  return found;
}

// Runs two tests, because an empty database also passes quick_check; the cheques table shows that
// content arrived.
Result<void> check_database_copy(const fs::path& path) {
  ConnectionCloser conn;
  if (sqlite3_open_v2(path.c_str(), &conn.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    return make_error(conn.db ? sqlite3_errmsg(conn.db) : sqlite3_errstr(SQLITE_NOMEM));
  }
  sqlite3_stmt* stmt = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(conn.db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
    verdict = sqlite3_errmsg(conn.db);
  } else {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
      // A sound file yields the single row "ok"; otherwise the first row describes a problem and
      // becomes part of the error.
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      verdict = sqlite3_errmsg(conn.db);
    }
  }
  sqlite3_finalize(stmt);
  if (verdict != "ok") return make_error("the copy is damaged: " + verdict);
  stmt = nullptr;
  bool has_cheques = false;
  if (sqlite3_prepare_v2(conn.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'cheques'", -1, &stmt,
                         nullptr) == SQLITE_OK) {
    has_cheques = sqlite3_step(stmt) == SQLITE_ROW;
  }
  sqlite3_finalize(stmt);
  if (!has_cheques) return make_error("the copy has no cheques table");
  return {};
}

// The final name appears only on a file that passed the check. Names tried are stem.sqlite, then
// stem_2.sqlite up to stem_999.sqlite; a taken name moves on to the next, while a rename error
// ends the attempt and removes the temporary file.
Result<fs::path> write_safety_copy(sqlite3* source, const fs::path& folder, const std::string& stem) {
  const fs::path first = folder / (stem + std::string(kSuffix));
  const fs::path temporary = temporary_path_for(first);
  if (auto copied = copy_database_file(source, temporary); !copied) return make_error(copied.error());
  if (auto checked = check_database_copy(temporary); !checked) {
    remove_file_quietly(temporary);
    return make_error(checked.error());
  }
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = n == 1 ? first : folder / (stem + "_" + std::to_string(n) + std::string(kSuffix));
    auto moved = rename_no_replace(temporary, target);
    if (!moved) {
      remove_file_quietly(temporary);
      return make_error(moved.error());
    }
    if (moved.value()) return target;
  }
  remove_file_quietly(temporary);
  return make_error("no free name for the copy " + first.string());
}

// `keep` includes the copy just made: with keep 3 and five others, the two newest others stay and
// three go. The new copy is left alone even with keep 0.
void prune_copies(std::vector<fs::path> copies, const fs::path& just_made, std::size_t keep) {
  struct Entry {
    fs::file_time_type made;
    fs::path path;
  };
  std::vector<Entry> others;
  for (auto& path : copies) {
    if (path == just_made) continue;
    std::error_code ec;
    const auto made = fs::last_write_time(path, ec);
    // A file whose time cannot be read counts as the oldest, so it is among the first to go.
    others.push_back({ec ? fs::file_time_type::min() : made, std::move(path)});
  }
  const std::size_t keep_others = keep > 0 ? keep - 1 : 0;
  if (others.size() <= keep_others) return;
  // Newest first; equal times by name, newest stamp first.
  std::sort(others.begin(), others.end(), [](const Entry& a, const Entry& b) {
    if (a.made != b.made) return a.made > b.made;
    return a.path.native() > b.path.native();
  });
  for (std::size_t i = keep_others; i < others.size(); ++i) {
    // The -wal file goes first. Listing matches names ending in .sqlite, so a -wal file left
    // without its copy would not be found by later pruning.
    fs::path wal = others[i].path;
    wal += "-wal";
    remove_file_quietly(wal);
    remove_file_quietly(others[i].path);
  }
}

void remove_copy_leftovers(const fs::path& folder) {
  remove_write_leftovers(folder);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  // Journals are collected first, so the folder does not change while it is being walked.
  std::vector<fs::path> journals;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    const bool copy_journal = (name.starts_with(kPreUpdatePrefix) || name.starts_with("vesk_pre_restore_")) &&
                              name.ends_with(std::string(kSuffix) + "-journal");
    if (copy_journal) journals.push_back(it->path());
  }
  for (const fs::path& journal : journals) {
    const std::string text = journal.native();
    // A journal still present marks a copy whose writing was cut short, so both go. The copy is
    // deleted before its marker; the other way round, an interruption would leave a partial copy
    // that looks complete.
    remove_file_quietly(text.substr(0, text.size() - std::string_view("-journal").size()));
    remove_file_quietly(journal);
  }
}

void prune_pre_update_copies(const fs::path& folder, const fs::path& just_made) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<fs::path> copies;
  for (auto& [stamp, path] : list_pre_update_backups(folder)) copies.push_back(std::move(path));
  prune_copies(std::move(copies), just_made, kPreUpdateCopiesKept);
}

// A returned text is an error message; no value means either that the copy was made or that none
// was needed, as with a missing database or an unchanged version.
std::optional<std::string> make_pre_update_copy(const fs::path& database, const std::string& stamp) {
  std::error_code ec;
  if (!fs::exists(database, ec)) return std::nullopt;

  std::optional<std::string> stored = read_stored_version(database);
  std::string old_version = stored ? std::string(trim_unicode(*stored)) : std::string();
  if (old_version == kVersion) return std::nullopt;
  // An unreadable or blank version does not stop the copy; the file name just carries "unknown" as
  // the old version.
  if (old_version.empty()) old_version = "unknown";

  const fs::path folder = database.parent_path();
  // A bare file name has an empty parent path and is refused here.
  if (folder.empty()) return "database folder not found";
  const std::string stem = std::string(kPreUpdatePrefix) + sanitize_file_part(old_version) + "_to_" +
                           sanitize_file_part(kVersion) + "_" + stamp;

  ConnectionCloser source;
  if (sqlite3_open_v2(database.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    return "pre-update backup failed (open): " +
           std::string(source.db ? sqlite3_errmsg(source.db) : sqlite3_errstr(SQLITE_NOMEM));
  }
  auto copied = write_safety_copy(source.db, folder, stem);
  if (!copied) return "pre-update backup failed: " + copied.error();
  // The source is closed before pruning starts; on the error return above, the closer does it.
  sqlite3_close(source.db);
  source.db = nullptr;
  prune_pre_update_copies(folder, copied.value());
  return std::nullopt;
}

}  // namespace vesk
