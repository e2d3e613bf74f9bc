/*
 * Serves registry reads from an in-memory map whose key paths are folded to one spelling, so the
 * constructor and both lookups have to share fold(). system_registry() hands out the installed
 * registry or an empty one.
 */
#include "platform/registry.h"

#include <utility>

namespace vesk {

namespace {

std::string fold(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '\\';
  }
  while (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

}  // namespace

MapRegistry::MapRegistry(std::map<std::string, Values> keys) {
  // Spellings that fold alike share one slot: the later one replaces the earlier one's values,
  // with no merging.
  for (auto& [k, v] : keys) keys_[fold(k)] = {k, std::move(v)};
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
    // Folding changes bytes one for one, so the folded prefix's length also cuts the path as
    // written.
    std::string rest = entry.first.substr(prefix.size());
    if (auto sep = rest.find_first_of("\\/"); sep != std::string::npos) rest.resize(sep);
    if (!rest.empty() && (out.empty() || fold(out.back()) != fold(rest))) out.push_back(rest);
  }
  return out;
}

namespace {
std::unique_ptr<Registry> g_stand_in;
}  // namespace

// Destroys the previous registry, so references to it from system_registry() dangle; null brings
// back the empty one.
void replace_system_registry(std::unique_ptr<Registry> registry) { g_stand_in = std::move(registry); }

const Registry& system_registry() {
  static const MapRegistry empty;
  if (g_stand_in) return *g_stand_in;
  return empty;
}

}  // namespace vesk
