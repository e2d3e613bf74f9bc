/*
 * Answers registry-style lookups from an in-memory map of key paths to text values. Stored and
 * queried paths go through the same folding, so they match whatever their case or slash direction,
 * while the path as written is kept so that subkey names come back in their original spelling. The
 * process-wide instance is built once, on first use, from a JSON file or empty.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vesk {

namespace {

// Lowers ASCII letters only, turns "/" into "\" and drops trailing separators: "HKLM/Soft/"
// becomes "hklm\soft".
std::string fold(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '\\';
  }
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

// Two paths that fold alike share one entry; the later one in map order replaces the earlier.
MapRegistry::MapRegistry(std::map<std::string, Values> keys) {
  for (auto& [k, v] : keys) keys_[fold(k)] = {k, std::move(v)};
}

Result<std::unique_ptr<MapRegistry>> MapRegistry::from_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return make_error("cannot read " + file.string());
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return make_error(file.string() + " is not a JSON object");
  std::map<std::string, Values> keys;
  for (auto& [k, values] : doc.items()) {
    if (!values.is_object()) return make_error("key " + k + " in " + file.string() + " is not an object");
    Values vs;
    for (auto& [name, text] : values.items())
      if (text.is_string()) vs[name] = text.get<std::string>();
    keys[k] = std::move(vs);
  }
  return std::make_unique<MapRegistry>(std::move(keys));
}

std::optional<std::string> MapRegistry::read_string(const std::string& key, const std::string& value) const {
  auto k = keys_.find(fold(key));
  if (k == keys_.end()) return std::nullopt;
  for (const auto& [name, text] : k->second.second)
    if (fold(name) == fold(value)) return text;
  return std::nullopt;
}

std::vector<std::string> MapRegistry::subkeys(const std::string& key) const {
  const std::string prefix = fold(key) + "\\";
  std::vector<std::string> out;
  for (const auto& [folded, entry] : keys_) {
    if (folded.rfind(prefix, 0) != 0) continue;
    // Folding swaps characters one for one and shortens only the end, so the folded prefix length
    // also fits the path as written.
    std::string rest = entry.first.substr(prefix.size());
    if (auto sep = rest.find_first_of("\\/"); sep != std::string::npos) rest.resize(sep);
    if (!rest.empty() && (out.empty() || fold(out.back()) != fold(rest))) out.push_back(rest);
  }
  return out;
}

const Registry& system_registry() {
  static const std::unique_ptr<Registry> registry = []() -> std::unique_ptr<Registry> {
    const char* automation = std::getenv("VESK_AUTOMATION");
    const char* file = std::getenv("VESK_REGISTRY_FILE");
    // A file that cannot be loaded leads to the empty registry, with no report.
    if (automation && std::strcmp(automation, "1") == 0 && file && *file)
      if (auto r = MapRegistry::from_file(file)) return std::move(r.value());
    return std::make_unique<MapRegistry>();
  }();
  return *registry;
}

}  // namespace vesk
