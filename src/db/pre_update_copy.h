#pragma once
// Copies of the database taken before a different version first touches it, and their pruning.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

struct sqlite3;

namespace vesk {

inline constexpr const char* kPreUpdatePrefix = "vesk_pre_update_";
inline constexpr std::size_t kPreUpdateCopiesKept = 3;

// Copies `database` beside itself when its stored last_run_version differs from this build's.
// Never fails: returns the message to record in the error log, or nothing.
std::optional<std::string> make_pre_update_copy(const std::filesystem::path& database, const std::string& stamp);

// Each character that is not an ASCII letter or digit, '-' or '.' becomes one '_'.
std::string sanitize_file_part(std::string_view text);

// A whole copy of `source`'s main database into `destination` through SQLite's online backup.
// A file already at `destination` is replaced; a failed copy leaves no file behind.
Result<void> copy_database_file(sqlite3* source, const std::filesystem::path& destination);

// (stamp, path) of each pre-update copy in `folder`, in listing order.
std::vector<std::pair<std::string, std::filesystem::path>> list_pre_update_backups(const std::filesystem::path& folder);

// Keeps the three copies with the newest stamps; removes the rest with their "-wal" files.
void prune_pre_update_copies(const std::filesystem::path& folder);

}  // namespace vesk
