#pragma once
// A read-only stand-in for the Windows registry: uninstall entries and version values. Empty in
// the program; the test variants fill it from a file (tests/support/registry_file.h).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

class Registry {
 public:
  virtual ~Registry() = default;
  // A text value; key paths are compared without regard to case, as the registry does.
  virtual std::optional<std::string> read_string(const std::string& key, const std::string& value) const = 0;
  // The names of the direct subkeys of `key`.
  virtual std::vector<std::string> subkeys(const std::string& key) const = 0;
};

class MapRegistry : public Registry {
 public:
  using Values = std::map<std::string, std::string>;
  explicit MapRegistry(std::map<std::string, Values> keys = {});

  std::optional<std::string> read_string(const std::string& key, const std::string& value) const override;
  std::vector<std::string> subkeys(const std::string& key) const override;

 private:
  std::map<std::string, std::pair<std::string, Values>> keys_;  // folded path -> (path as written, values)
};

// The process's registry: empty unless replaced.
const Registry& system_registry();
// Puts `registry` in its place; only before any command runs, as nothing guards it.
void replace_system_registry(std::unique_ptr<Registry> registry);

}  // namespace vesk
