#pragma once
// Runs a shell command line of the test's own making and returns what it printed.
#include <array>
#include <cstdio>
#include <string>

namespace vesk::testing {

inline std::string command_output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

}  // namespace vesk::testing
