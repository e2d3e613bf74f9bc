#pragma once
// The operating system's name and version, from os-release and uname.
#include <filesystem>
#include <string>

namespace vesk {

struct OsVersion {
  std::string name;     // PRETTY_NAME, else NAME, else "Linux"
  std::string version;  // VERSION_ID, may be empty
  std::string kernel;   // uname release, may be empty
};

// `os_release` is read as the os-release format; a missing file gives the defaults.
OsVersion read_os_version(const std::filesystem::path& os_release = "/etc/os-release");

}  // namespace vesk
