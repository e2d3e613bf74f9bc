#pragma once
// The default folder for backup files: "Vesk/Backups" in the user's Documents folder.
#include <string>

#include "common/result.h"
#include "platform/known_folders.h"

namespace vesk {

// The folder inside `documents`, not created.
std::filesystem::path backup_folder_in(const std::filesystem::path& documents);

// Creates the folder and its parents as needed; the path as text, or why it could not be made.
Result<std::string> ensure_backup_dir(EnvReader env = process_env);

}  // namespace vesk
