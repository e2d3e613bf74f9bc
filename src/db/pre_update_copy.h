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

// A whole, checked copy of `source` as "<stem>.sqlite" in `folder`: written under a temporary
// name, checked (quick_check answers ok and the cheques table is there), then renamed without
// replacing anything: when the name is taken, "<stem>_2.sqlite", "<stem>_3.sqlite", ... The
// path of the copy; on failure no file is left.
Result<std::filesystem::path> write_safety_copy(sqlite3* source, const std::filesystem::path& folder,
                                                const std::string& stem);

// ok when the file is a sound database holding a cheques table; else why not.
Result<void> check_database_copy(const std::filesystem::path& path);

// Keeps `keep` of `copies`: `just_made` and the newest others by modification time (the names
// may lie when the clock was wrong). Each removed copy's "-wal" file goes with it.
void prune_copies(std::vector<std::filesystem::path> copies, const std::filesystem::path& just_made, std::size_t keep);

// For a start: removes the temporary files of copies and other writes that were cut off, and
// every copy that still has its "-journal" beside it (its write was cut off) with that journal.
void remove_copy_leftovers(const std::filesystem::path& folder);

// (stamp, path) of each pre-update copy in `folder`, in listing order.
std::vector<std::pair<std::string, std::filesystem::path>> list_pre_update_backups(const std::filesystem::path& folder);

// Keeps `just_made` and the two newest other copies; removes the rest with their "-wal" files.
void prune_pre_update_copies(const std::filesystem::path& folder, const std::filesystem::path& just_made);

}  // namespace vesk
