/*
 * Looks in the uninstall registry for an MSI-installed copy of this product other than the running
 * program, and removes it on request. The scan works on an input record, which the overload
 * without arguments fills from the running system. Removal starts from a scan result:
 * remove_old_msi_copy accepts only the product code of the copy that was found, then calls the
 * uninstall function it is given. uninstall_old_msi builds the uninstaller command and passes it
 * to a runner.
 */
#include "old_copy/old_copy.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <locale.h>

#include "common/text.h"
#include "config/app_config.h"
#include "platform/known_folders.h"

namespace vesk {

namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a code point up to 0x10FFFF and does not check it. For example, U+00E9 becomes the bytes
// C3 A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Precondition: ch is one complete sequence of 1 to 4 bytes, which unicode_lower establishes
// first; any other length would be read as four bytes.
char32_t decode_utf8(std::string_view ch) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
  switch (ch.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

// Unicode lower case, character by character, independent of the process's locale.
std::string unicode_lower(std::string_view text) {
  // Created once and kept for the life of the process. If the locale cannot be had it is null, and
  // only A to Z are lowered below.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::string out;
  for_each_utf8_char(text, [&](std::string_view ch) {
    if (utf8_sequence_length(ch) == 0) {
      out += ch;  // not UTF-8: kept as it is
      return;
    }
    char32_t cp = decode_utf8(ch);
    if (utf8) cp = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), utf8));
    else if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    append_utf8(out, cp);
  });
  return out;
}

std::optional<std::string> running_program_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p.string();
}

}  // namespace

// The size test comes first, so every index in the loop is in range. With the brace at 0, the
// dashes at 9, 14, 19 and 24 split the 32 hex digits into groups of 8, 4, 4, 4 and 12.
bool is_braced_guid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (std::size_t i = 1; i <= 36; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !is_hex(text[i])) return false;
  }
  return true;
}

// True when the program lies somewhere below the folder. A separator must follow the prefix, so
// "/opt/app" covers "/opt/app/bin/x" but not "/opt/app2/x". A folder that is blank or only
// separators is never a match.
bool same_install_path(std::string_view program_path, std::string_view folder) {
  std::string dir(trim_unicode(folder));
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  dir = unicode_lower(dir);
  if (dir.empty()) return false;
  const std::string program = unicode_lower(program_path);
  if (program.size() <= dir.size() || program.compare(0, dir.size(), dir) != 0) return false;
  const char sep = program[dir.size()];
  return sep == '\\' || sep == '/';
}

std::optional<OldMsiCopy> scan_old_msi_copy(const OldCopyScanInput& in) {
  if (!in.registry) return std::nullopt;
  const auto value = [&](const std::string& key, const char* name) {
    return in.registry->read_string(key, name).value_or("");
  };
  for (const std::string& name : in.registry->subkeys(kUninstallKey)) {
    if (!is_braced_guid(name)) continue;
    const std::string key = std::string(kUninstallKey) + "\\" + name;
    if (value(key, "DisplayName") != in.display_name) continue;
    if (value(key, "Publisher") != in.publisher) continue;
    if (ascii_lower(value(key, "UninstallString")).find("msiexec") == std::string::npos) continue;

    // The first matching registration decides; later ones are never looked at.
    OldMsiCopy copy{name, value(key, "DisplayVersion"), value(key, "InstallLocation")};
    // Without the running program's path nothing shows that the copy is a different one, so none
    // is reported. A path inside the registered folder means the registration is for the running
    // program itself.
    if (!in.program_path) return std::nullopt;
    if (same_install_path(*in.program_path, copy.install_location)) return std::nullopt;
    if (!trim_unicode(copy.install_location).empty()) return copy;
    // Reached only when the registration names no folder. The copy is then reported only if the
    // program runs from below the local application data folder.
    if (in.local_app_data && same_install_path(*in.program_path, *in.local_app_data)) return copy;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<OldMsiCopy> scan_old_msi_copy() {
  OldCopyScanInput in;
  in.registry = &system_registry();
  in.display_name = kProductName;
  in.publisher = kCompanyName;
  in.program_path = running_program_path();
  if (auto dir = local_app_data_dir()) in.local_app_data = dir->string();
  return scan_old_msi_copy(in);
}

Json old_msi_copy_json(const OldMsiCopy& copy) {
  Json out;
  out["productCode"] = copy.product_code;
  out["version"] = copy.version;
  out["installLocation"] = copy.install_location;
  return out;
}

namespace {
// When set, takes precedence over the configured folder; it stays unset until
// replace_uninstaller_folder is called.
std::optional<std::string> g_uninstaller_folder;
}  // namespace

std::optional<std::string> uninstaller_folder() {
  return g_uninstaller_folder ? g_uninstaller_folder : configured_system_program_dir();
}

void replace_uninstaller_folder(std::string folder) { g_uninstaller_folder = std::move(folder); }

Result<int> uninstall_old_msi(const std::string& product_code, const UninstallRunner& run,
                              const std::function<std::optional<std::string>()>& program_dir) {
  ProgramCommand command = system_program_command(kUninstallerProgram, program_dir);
  // The code is its own argument, after the GUID check: it can never become an option or a second argument.
  command.args = {"/x", product_code, "/passive", "/norestart"};
  return run(command);
}

// Each refusal gives the same NOT_FOUND, and uninstall is then not called. The code is compared
// without regard to ASCII case, so a lower-case spelling of the found GUID is accepted.
Result<int> remove_old_msi_copy(const std::optional<OldMsiCopy>& found, const std::string& product_code,
                                const std::function<Result<int>(const std::string&)>& uninstall) {
  if (!found) return make_error("NOT_FOUND");
  if (!is_braced_guid(product_code) || !ascii_iequals(product_code, found->product_code))
    return make_error("NOT_FOUND");
  return uninstall(product_code);
}

}  // namespace vesk
