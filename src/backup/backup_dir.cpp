/*
 * Joins the fixed backup subfolder onto a Documents path and, on request, creates it and returns
 * it as text.
 */
#include "backup/backup_dir.h"

#include <system_error>

#include "common/text.h"

namespace vesk {

std::filesystem::path backup_folder_in(const std::filesystem::path& documents) { return documents / "Vesk" / "Backups"; }

Result<std::string> ensure_backup_dir(EnvReader env) {
  const auto documents = document_dir(env);
  if (!documents) return make_error("The Documents folder is unknown: HOME is not set");
  const std::filesystem::path folder = backup_folder_in(*documents);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // An already existing folder leaves ec clear, so repeated calls succeed; only a real failure
  // ends here.
  if (ec) return make_error(ec.message());
  return utf8_lossy(folder.string());
}

}  // namespace vesk
