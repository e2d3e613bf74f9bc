#pragma once
// Writes a whole file so that a reader sees the old content or the new, never half of it.
#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace vesk {

// The bytes go into a fresh file of a new random name in the same folder, created exclusively
// (never an existing file, never through a link), flushed, then renamed over `path`. On failure
// the temporary file is removed and `path` is untouched; the error is the system's reason.
Result<void> replace_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vesk
