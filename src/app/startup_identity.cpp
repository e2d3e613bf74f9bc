/*
 * Produces a 32-digit hex identifier for this installation. installation_identifier takes the
 * first machine id file that holds a valid id and hashes it with the user id, so the same inputs
 * give the same result; without one it falls back to a random id kept in the data folder.
 */
#include "app/startup_identity.h"

#include <sodium.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/replace_file.h"
#include "common/text.h"
#include "config/app_config.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kIdBytes = 16;
constexpr const char* kIdFile = "installation-id";

// sodium_bin2hex writes a closing NUL, so the buffer is one character longer than the digits and
// drops it afterwards.
std::string to_hex(const unsigned char* bytes, std::size_t n) {
  std::string hex(n * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, n);
  hex.pop_back();
  return hex;
}

bool is_hex_id(std::string_view text) {
  return text.size() == kIdBytes * 2 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Trimming removes the newline that stored_random_id writes; a missing file and one without
// exactly 32 lower-case hex digits both give nothing.
std::optional<std::string> read_id_file(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream buf;
  buf << in.rdbuf();
  std::string text(trim_unicode(buf.str()));
  if (!is_hex_id(text)) return std::nullopt;
  return text;
}

// The user id in the hashed text gives accounts on one machine different identifiers. The first 16
// of the 32 digest bytes are kept, which makes 32 hex digits; changing the text changes each
// derived identifier.
std::string derive_from_machine(const std::string& machine_id, unsigned long user_id) {
  const std::string material =
      std::string("vesk installation\n") + kIdentifier + "\n" + machine_id + "\n" + std::to_string(user_id);
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(material.data()), material.size());
  return to_hex(digest.data(), kIdBytes);
}

std::string stored_random_id(const fs::path& data_dir) {
  const fs::path file = data_dir / kIdFile;
  if (auto kept = read_id_file(file)) return *kept;
  std::array<unsigned char, kIdBytes> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  const std::string id = to_hex(bytes.data(), bytes.size());
  // Written aside and renamed, so a crash never leaves half an identifier.
  (void)replace_file(file, id + "\n");
  return id;
}

}  // namespace

IdentitySources system_identity_sources() {
  IdentitySources sources;
  sources.user_id = static_cast<unsigned long>(getuid());
  return sources;
}

std::string installation_identifier(const fs::path& data_dir, const IdentitySources& sources) {
  // Only fails without an entropy source; hashing needs none and randombytes_buf then aborts loudly.
  [[maybe_unused]] const int sodium_ready = sodium_init();
  for (const auto& path : sources.machine_id_files) {
    if (auto machine = read_id_file(path)) return derive_from_machine(*machine, sources.user_id);
  }
  return stored_random_id(data_dir);
}

}  // namespace vesk
