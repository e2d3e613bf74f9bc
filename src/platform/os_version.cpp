/*
 * Fills an OsVersion from the key=value lines of an os-release file and the kernel release from
 * uname, leaving defaults or empty text where a source gives nothing.
 */
#include "platform/os_version.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>

namespace vesk {

namespace {

// os-release values may be quoted with " or ' and use backslash escapes inside double quotes.
std::string unquote(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      // The bound keeps an escape from taking in the closing quote; "a\$b" in double quotes yields
      // a$b.
      if (v.front() == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

}  // namespace

OsVersion read_os_version(const std::filesystem::path& os_release) {
  std::map<std::string, std::string> fields;
  std::ifstream in(os_release);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    // A repeated key overwrites the earlier value, so the last one counts.
    fields[line.substr(0, eq)] = unquote(line.substr(eq + 1));
  }
  OsVersion v;
  v.name = !fields["PRETTY_NAME"].empty() ? fields["PRETTY_NAME"] : !fields["NAME"].empty() ? fields["NAME"] : "Linux";
  v.version = fields["VERSION_ID"];
  utsname u{};
  if (uname(&u) == 0) v.kernel = u.release;
  return v;
}

}  // namespace vesk
