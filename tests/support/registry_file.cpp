#include "support/registry_file.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace vesk::test {

Result<std::unique_ptr<MapRegistry>> read_registry_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return make_error("cannot read " + file.string());
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return make_error(file.string() + " is not a JSON object");
  std::map<std::string, MapRegistry::Values> keys;
  for (auto& [k, values] : doc.items()) {
    if (!values.is_object()) return make_error("key " + k + " in " + file.string() + " is not an object");
    MapRegistry::Values vs;
    for (auto& [name, text] : values.items())
      if (text.is_string()) vs[name] = text.get<std::string>();
    keys[k] = std::move(vs);
  }
  return std::make_unique<MapRegistry>(std::move(keys));
}

}  // namespace vesk::test
