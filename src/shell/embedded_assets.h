#pragma once
// The page build compiled into the program: Brotli-compressed files keyed by their "/"-rooted
// path, with the CSP hash expression of every script. Immutable; safe from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

enum class CspHashKind { Script };

struct CspSourceHash {
  CspHashKind kind;
  std::string_view text;  // "'sha256-<base64>'", 53 characters
};

struct AssetEntry {
  std::string_view path;
  std::span<const std::uint8_t> compressed;
};

struct HtmlHashesEntry {
  std::string_view path;
  std::span<const CspSourceHash> hashes;
};

// Static tables as the generator writes them; `assets` and `html` are sorted by path
// for binary search (lookup allocates nothing), `order` keeps the build's own order.
struct StaticAssetTables {
  std::span<const AssetEntry> assets;       // build order
  std::span<const std::uint32_t> by_path;   // indexes into assets, sorted by path bytes
  std::span<const CspSourceHash> script_hashes;
  std::span<const HtmlHashesEntry> html;    // sorted by path bytes
};

class EmbeddedAssetTable {
 public:
  explicit EmbeddedAssetTable(StaticAssetTables tables) : t_(tables) {}

  // Start hook of the asset interface; nothing to do.
  void on_start() const {}
  // Decodes the file into a fresh buffer; nothing for an unknown path or a damaged stream.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;
  // Every entry (path, compressed bytes) in table order.
  void iterate(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& fn) const;
  std::span<const AssetEntry> entries() const { return t_.assets; }
  // Every script hash in table order, then the page's own inline-script hashes.
  std::vector<CspSourceHash> csp_hashes(std::string_view html_path) const;
  std::span<const CspSourceHash> script_hashes() const { return t_.script_hashes; }

  const AssetEntry* find(std::string_view path) const;

 private:
  StaticAssetTables t_;
};

// Decodes one whole Brotli stream; nothing when it does not decode completely.
std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> in);

// The real page build, generated at build time (library vesk_assets).
StaticAssetTables embedded_page_tables();

}  // namespace vesk
