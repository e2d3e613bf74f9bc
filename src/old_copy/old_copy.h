#pragma once
// An older copy of the program registered among the installed programs, and its removal through
// the system's uninstaller.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/invoke.h"
#include "common/result.h"
#include "platform/program_starter.h"
#include "platform/registry.h"

namespace vesk {

inline constexpr const char* kUninstallKey = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kUninstallerProgram = "msiexec.exe";

struct OldMsiCopy {
  std::string product_code;
  std::string version;
  std::string install_location;
  bool operator==(const OldMsiCopy&) const = default;
};

// Where the scan looks and what it compares with.
struct OldCopyScanInput {
  const Registry* registry = nullptr;
  std::string display_name;   // the product's display name
  std::string publisher;      // the maker's company name
  std::optional<std::string> program_path;  // the running program; nothing when unknown
  std::optional<std::string> local_app_data;
};

// "{8-4-4-4-12}" with hex digits of either case, 38 characters in all.
bool is_braced_guid(std::string_view text);
// Whether `program_path` lies inside `folder` (both lower-cased, trailing separators ignored).
bool same_install_path(std::string_view program_path, std::string_view folder);

std::optional<OldMsiCopy> scan_old_msi_copy(const OldCopyScanInput& input);
// The scan over this process's registry, program path and folders.
std::optional<OldMsiCopy> scan_old_msi_copy();

Json old_msi_copy_json(const OldMsiCopy& copy);

// The folder of the uninstaller: the system program folder unless replaced.
std::optional<std::string> uninstaller_folder();
// Puts `folder` in its place; only before any command runs, as nothing guards it.
void replace_uninstaller_folder(std::string folder);

// Runs the uninstaller for `product_code` and waits for it without a time limit.
using UninstallRunner = std::function<Result<int>(const ProgramCommand&)>;
Result<int> uninstall_old_msi(const std::string& product_code, const UninstallRunner& run,
                              const std::function<std::optional<std::string>()>& program_dir);
// `remove_old_msi_copy`: "NOT_FOUND" unless `product_code` names the copy the scan finds.
Result<int> remove_old_msi_copy(const std::optional<OldMsiCopy>& found, const std::string& product_code,
                                const std::function<Result<int>(const std::string&)>& uninstall);

}  // namespace vesk
