#pragma once
// The installation identifier that PIN recovery binds into its request code.
#include <filesystem>
#include <string>
#include <vector>

namespace vesk {

struct IdentitySources {
  // Tried in order; the first holding a 32-digit hex machine id wins.
  std::vector<std::filesystem::path> machine_id_files = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  // The user's number, so two accounts on one machine differ.
  unsigned long user_id = 0;
};

// The sources of this process: the system's machine-id files and the real user id.
IdentitySources system_identity_sources();

// 32 lower-case hex digits, the same on every start of this user on this machine: derived from the
// machine id and the user (hashed, so the machine id itself is not shown to support), or, where the
// machine has no id, a random value kept in "installation-id" in the data folder.
std::string installation_identifier(const std::filesystem::path& data_dir, const IdentitySources& sources);

}  // namespace vesk
