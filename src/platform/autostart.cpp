#include "platform/autostart.h"

#include <fstream>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

// Exec= quoting: the argument in double quotes with ", `, $ and \ escaped; then the file's
// own escape rule doubles each backslash again.
std::string quote_exec_arg(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += '\\';
    out += c;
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
  const fs::path tmp = entry.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << autostart_entry(name, program);
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      return make_error("cannot write " + tmp.string());
    }
  }
  fs::rename(tmp, entry, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return make_error("cannot write " + entry.string() + ": " + ec.message());
  }
  return {};
}

Result<fs::path> own_program_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return make_error("cannot find the program's own path: " + ec.message());
  return p;
}

}  // namespace vesk
