#pragma once
// Writes a whole file so that a reader sees the old content or the new, never half of it.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vesk {

// The bytes go into a fresh file of a new random name in the same folder, created exclusively
// (never an existing file, never through a link), flushed, then renamed over `path`. On failure
// the temporary file is removed and `path` is untouched; the error is the system's reason.
Result<void> replace_file(const std::filesystem::path& path, std::string_view bytes);

// A fresh temporary name beside `path`: ".<name>.vesk-<12 hex digits>". A write killed midway
// leaves only such a file, which remove_write_leftovers takes away.
std::filesystem::path temporary_path_for(const std::filesystem::path& path);

// True for a file name of the temporary_path_for form, or that name followed by "-journal".
bool is_write_leftover_name(std::string_view name);

// Removes the files of `folder` (not its subfolders) that is_write_leftover_name picks; a
// missing folder and failed removals are ignored. Only for a start, before anything writes.
void remove_write_leftovers(const std::filesystem::path& folder);

// Renames `from` to `to` unless `to` exists: true when moved, false (nothing moved) when taken.
Result<bool> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vesk
