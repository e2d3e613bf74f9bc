/*
 * Fetches the signed guide into a cache folder and reads it back. A refresh takes the process-wide
 * busy flag, works out the lowest version worth installing, then checks the signature of
 * guide.json before parsing it. The signed document lists a digest for each picture, so one
 * signature covers the whole edition. New files are gathered in a sibling folder and reach the
 * cache only by renaming, and loading repeats the checks on what is on disk.
 */
#include "remote/remote_guide.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/codec.h"
#include "common/text.h"
#include "config/trust_anchors.h"
#include "config/version.h"
#include "remote/guide_document.h"
#include "remote/remote_profiles.h"
#include "remote/signed_file.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_refresh_busy{false};

// Clears the busy flag however the refresh ends.
struct BusyGuard {
  // Build the guard only after the flag was won: in a refused call it would clear the flag of the
  // refresh still running.
  ~BusyGuard() { g_refresh_busy.store(false); }
};

// A missing file and a failed read both give nothing, while an empty file gives an empty string.
std::optional<std::string> read_bytes(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // The error state has to be read before fclose, after which the stream may no longer be used.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

std::string system_text(int err) { return std::system_category().message(err); }

Result<void> write_bytes(const fs::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return make_error(system_text(errno));
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Saved at once because fclose may overwrite errno.
  const int write_err = errno;
  // fclose comes first in the condition so that the file is closed on either outcome. It also
  // flushes buffered data, so a full disk may show up only here.
  if (std::fclose(f) != 0 || !wrote) return make_error(system_text(wrote ? errno : write_err));
  return {};
}

// A missing folder is no error here, and other failures are dropped.
void remove_quietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// Steps of the install that may fail; the caller removes the staging folder then.
Result<void> stage_and_swap(const GuideEndpoint& ep, const GuideEnvelope& guide, std::string_view body,
                            std::string_view sig, const fs::path& staging) {
  std::error_code ec;
  fs::create_directories(staging / "img", ec);
  if (ec) return make_error(ec.message());

  // Sorted in a copy, so pictures are handled in the same order on each run and the first failure
  // reported does not depend on the order in the document.
  auto pictures = guide.pictures;
  std::sort(pictures.begin(), pictures.end());
  std::size_t total = 0;
  for (const auto& [path, digest] : pictures) {
    // Paths passed the picture-path rule in validation, so each stays inside its folder.
    std::string bytes;
    // A cached picture is reused only if it has the digest the new document asks for. If one of 20
    // pictures changed, just that one is downloaded; a damaged cached file is fetched again in the
    // same way.
    if (auto cached = read_bytes(ep.cache_dir / path); cached && sha256_hex(*cached) == digest) {
      bytes = std::move(*cached);
    } else {
      auto downloaded = download_guide_file(ep.client, ep.base_url + path, kGuidePictureCap);
      if (!downloaded) return make_error(path + ": " + downloaded.error());
      if (sha256_hex(downloaded.value()) != digest) return make_error(path + ": SHA-256 does not match guide.json");
      bytes = std::move(downloaded.value());
    }
    // Reused pictures count too. 32 pictures of 1048576 bytes make exactly 33554432 and pass; one
    // more byte fails before that picture is written.
    total += bytes.size();
    if (total > kGuidePicturesTotalCap) return make_error("guide pictures too large");
    if (auto w = write_bytes(staging / path, bytes); !w) return w;
  }
  // Body and signature are stored byte for byte, since load_guide_cache verifies the signature
  // over these same bytes.
  if (auto w = write_bytes(staging / "guide.json", body); !w) return w;
  if (auto w = write_bytes(staging / "guide.json.sig", sig); !w) return w;

  // Up to here the current cache was only read. It is moved aside because a folder cannot be
  // renamed onto one that still has files in it.
  const fs::path old = path_with_suffix(ep.cache_dir, ".old");
  remove_quietly(old);
  if (fs::exists(ep.cache_dir, ec)) {
    fs::rename(ep.cache_dir, old, ec);
    if (ec) return make_error(ec.message());
  }
  fs::rename(staging, ep.cache_dir, ec);
  // Puts the previous edition back. The separate error code keeps the reason of the failed rename
  // for the message; on a first install there is nothing to restore and this attempt fails
  // quietly.
  if (ec) {
    std::error_code ignored;
    fs::rename(old, ep.cache_dir, ignored);
    return make_error(ec.message());
  }
  remove_quietly(old);
  return {};
}

// Runs with the busy flag held, so the fixed ".new" and ".old" folder names are not shared with
// another refresh in this process.
Result<std::optional<std::int64_t>> refresh_admitted(const GuideEndpoint& ep, std::int64_t min_version,
                                                     std::string_view min_release) {
  const auto min = parse_version3(min_release);
  if (!min) return make_error("the built-in guide has a bad release");

  // The floor: the cached edition counts only when written for at least the built-in release.
  std::int64_t cached_version = 0;
  // A missing or failing cache leaves the version at 0, so it does not block its own replacement.
  // An example of the release test: with built-in version 12 for 2.1.0 and cached version 15 for
  // 2.0.0, the floor is 12, and a version 13 for 2.1.0 can still be installed.
  if (auto cached = load_guide_cache(ep.cache_dir, ep.key_hex, kVersion); cached && cached.value()) {
    const auto r = parse_version3(cached.value()->release);
    if (r && *r >= *min) cached_version = cached.value()->version;
  }
  const std::int64_t floor = std::max(cached_version, min_version);

  const std::string doc_address = ep.base_url + "guide.json";
  auto body = download_guide_file(ep.client, doc_address, kGuideCap);
  if (!body) return make_error(body.error());
  auto sig = download_signature(ep.client, doc_address);
  if (!sig) return make_error(sig.error());
  // Checked on the raw bytes before validation, so the JSON parser sees only a body whose
  // signature held.
  if (auto ok = verify_guide_signature(ep.key_hex, body.value(), sig.value()); !ok) return make_error(ok.error());
  auto guide = validate_guide_json(body.value(), kVersion);
  if (!guide) return make_error(guide.error());
  const auto release = parse_version3(guide.value().release);
  if (!release) return make_error("guide.json has a bad release");
  // An older release is an error even when its version number is higher, whereas a version at or
  // below the floor is a normal "nothing new".
  if (*release < *min)
    return make_error("guide.json is for Vesk " + guide.value().release + " (older than the built-in guide, " +
                      std::string(min_release) + ")");
  // With a floor of 12, version 12 is not installed again and 13 is.
  if (guide.value().version <= floor) return std::optional<std::int64_t>();

  // A sibling of the cache, so the final rename stays within one parent folder. Leftovers of an
  // interrupted run go first, or stale files would be swapped in with the new edition.
  const fs::path staging = path_with_suffix(ep.cache_dir, ".new");
  remove_quietly(staging);
  if (auto installed = stage_and_swap(ep, guide.value(), body.value(), sig.value(), staging); !installed) {
    remove_quietly(staging);
    return make_error(installed.error());
  }
  return std::optional<std::int64_t>(guide.value().version);
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hex_encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

fs::path path_with_suffix(const fs::path& path, std::string_view suffix) {
  fs::path p = path;
  // Without this step the last component is empty, and "guide-cache/" with ".new" would give
  // "guide-cache/.new", a path inside the cache itself.
  if (!p.has_filename()) p = p.parent_path();  // "guide-cache/" names the same folder
  return p.parent_path() / (p.filename().string() + std::string(suffix));
}

Result<fs::path> guide_cache_dir() {
  auto base = app_data_dir();
  if (!base) return make_error(base.error());
  return base.value() / "guide-cache";
}

Result<std::string> download_guide_file(const HttpClient& client, const std::string& address, std::size_t cap) {
  return download_capped(client, address, cap);
}

// The name "guide" is part of the signed message, so signer and program must use the same word.
Result<void> verify_guide_signature(std::string_view key_hex, std::string_view body, std::string_view signature_text) {
  return verify_signed_file(key_hex, guide_context(), "guide", body, signature_text);
}

// Checks run from the signature to the document and then to each picture, because files may have
// changed since the install. One bad picture rejects the whole edition; no partial one is
// returned.
Result<std::optional<CachedEdition>> load_guide_cache(const fs::path& folder, std::string_view key_hex,
                                                      std::string_view app_release) {
  auto body = read_bytes(folder / "guide.json");
  if (!body) return std::optional<CachedEdition>();
  auto sig = read_bytes(folder / "guide.json.sig");
  if (!sig || !is_utf8(*sig)) return make_error("cached guide has no signature");
  if (auto ok = verify_guide_signature(key_hex, *body, *sig); !ok) return make_error("cached guide: " + ok.error());
  auto guide = validate_guide_json(*body, app_release);
  if (!guide) return make_error(guide.error());

  CachedEdition out;
  // validate_guide_json has applied the picture-path rule: no path reads outside the folder.
  auto pictures = guide.value().pictures;
  std::sort(pictures.begin(), pictures.end());
  for (const auto& [path, digest] : pictures) {
    auto svg = read_bytes(folder / path);
    if (!svg) return make_error("cached guide: " + path + " missing");
    if (sha256_hex(*svg) != digest) return make_error("cached guide: " + path + " SHA-256 does not match");
    // A matching digest says nothing about the encoding, and the pictures are handed on as text.
    if (!is_utf8(*svg)) return make_error("cached guide: SVG is not UTF-8");
    out.pictures.emplace(path, std::move(*svg));
  }
  if (!is_utf8(*body)) return make_error("cached guide is not UTF-8");
  out.version = guide.value().version;
  out.release = std::move(guide.value().release);
  out.body = std::move(*body);
  return std::optional<CachedEdition>(std::move(out));
}

Result<std::optional<std::int64_t>> refresh_remote_guide(const std::function<Result<GuideEndpoint>()>& endpoint,
                                                         std::int64_t min_version, std::string_view min_release) {
  // exchange tests and sets in one step, so two threads cannot both find the flag clear.
  if (g_refresh_busy.exchange(true)) return make_error("busy");
  BusyGuard guard;
  auto ep = endpoint();
  if (!ep) return make_error(ep.error());
  return refresh_admitted(ep.value(), min_version, min_release);
}

Result<GuideEndpoint> vendor_guide_endpoint() {
  auto cache = guide_cache_dir();
  if (!cache) return make_error(cache.error());
  auto client = http_client();
  if (!client) return make_error(client.error());
  // The closing slash matters: file names are appended to the base address without a separator.
  return GuideEndpoint{cache.value(), std::move(client.value()), "https://" + vendor_host() + "/guide-export/",
                       guide_public_key()};
}

}  // namespace vesk
