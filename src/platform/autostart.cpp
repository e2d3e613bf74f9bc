#include "platform/autostart.h"

#include <system_error>

#include "common/replace_file.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

// Exec= quoting: the argument in double quotes with ", `, $ and \ escaped, and "%" doubled
// (a lone "%" starts a field code); then the file's own escape rules for a string value: each
// backslash doubled, and line breaks and tabs written as escapes.
std::string quote_exec_arg(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

std::string one_line(const std::string& s) {
  std::string out;
  for (char c : s) out += (c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

}  // namespace

fs::path autostart_entry_path(const fs::path& config_dir, const std::string& identifier) {
  return config_dir / "autostart" / (identifier + ".desktop");
}

std::string autostart_entry(const std::string& name, const fs::path& program) {
  return "[Desktop Entry]\nType=Application\nName=" + one_line(name) + "\nExec=" + quote_exec_arg(program.string()) +
         " --minimized\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

Result<void> enable_autostart_entry(const fs::path& config_dir, const std::string& identifier, const std::string& name,
                                    const fs::path& program) {
  const fs::path entry = autostart_entry_path(config_dir, identifier);
  std::error_code ec;
  fs::create_directories(entry.parent_path(), ec);
  if (ec) return make_error("cannot create " + entry.parent_path().string() + ": " + ec.message());
  if (auto done = replace_file(entry, autostart_entry(name, program)); !done)
    return make_error("cannot write " + entry.string() + ": " + done.error());
  return {};
}

Result<fs::path> own_program_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return make_error("cannot find the program's own path: " + ec.message());
  return p;
}

}  // namespace vesk
