#pragma once
// A read-only stand-in for the Windows registry: uninstall entries and version values. Empty in a
// normal run; tests feed it from a JSON file {"<key path>": {"<value name>": "<text>", ...}, ...}.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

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
  static Result<std::unique_ptr<MapRegistry>> from_file(const std::filesystem::path& file);

  std::optional<std::string> read_string(const std::string& key, const std::string& value) const override;
  std::vector<std::string> subkeys(const std::string& key) const override;

 private:
  std::map<std::string, std::pair<std::string, Values>> keys_;  // folded path -> (path as written, values)
};

// The process's registry: empty. Automation runs may name a file in VESK_REGISTRY_FILE.
const Registry& system_registry();

}  // namespace vesk
