/*
 * Finds the page's compiled-in files by path and unpacks them. A request goes through find, a
 * binary search, and then through brotli_decode, which works afresh on each call because nothing
 * is cached. The hash lookup for a page uses the same search helper.
 */
#include "shell/embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace vesk {

namespace {
// The range must be sorted by the same key and byte order, or the search misses entries that
// exist.
template <class Span, class Key>
auto lower_bound_path(Span s, std::string_view path, Key key) {
  return std::lower_bound(s.begin(), s.end(), path,
                          [&](const auto& e, std::string_view p) { return key(e) < p; });
}
}  // namespace

const AssetEntry* EmbeddedAssetTable::find(std::string_view path) const {
  auto it = lower_bound_path(t_.by_path, path, [&](std::uint32_t i) { return t_.assets[i].path; });
  // The search yields the first path not smaller than the wanted one, so equality still has to be
  // tested.
  if (it == t_.by_path.end() || t_.assets[*it].path != path) return nullptr;
  return &t_.assets[*it];
}

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t> in) {
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!st) return std::nullopt;
  // The size is a guess that doubles when full; the minimum of 64 keeps doubling from starting at
  // zero. With 100 bytes in and 350 out it grows 100, 200, 400 and is cut to 350.
  std::vector<std::uint8_t> out(std::max<std::size_t>(in.size(), 64));
  std::size_t avail_in = in.size();
  const std::uint8_t* next_in = in.data();
  std::size_t produced = 0;
  BrotliDecoderResult r;
  for (;;) {
    std::size_t avail_out = out.size() - produced;
    // Worked out anew each round, since resize may move the buffer.
    std::uint8_t* next_out = out.data() + produced;
    r = BrotliDecoderDecompressStream(st, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    produced = out.size() - avail_out;
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    break;
  }
  BrotliDecoderDestroyInstance(st);
  // A stream that ends early asks for more input: that is damage, not a short file.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || avail_in != 0) return std::nullopt;
  out.resize(produced);
  return out;
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssetTable::get(std::string_view path) const {
  const AssetEntry* e = find(path);
  if (!e) return std::nullopt;
  return brotli_decode(e->compressed);
}

void EmbeddedAssetTable::iterate(
    const std::function<void(std::string_view, std::span<const std::uint8_t>)>& fn) const {
  for (const auto& e : t_.assets) fn(e.path, e.compressed);
}

std::vector<CspSourceHash> EmbeddedAssetTable::csp_hashes(std::string_view html_path) const {
  std::vector<CspSourceHash> out(t_.script_hashes.begin(), t_.script_hashes.end());
  auto it = lower_bound_path(t_.html, html_path, [](const HtmlHashesEntry& e) { return e.path; });
  // An unknown page still gets the shared script hashes.
  if (it != t_.html.end() && it->path == html_path) out.insert(out.end(), it->hashes.begin(), it->hashes.end());
  return out;
}

}  // namespace vesk
