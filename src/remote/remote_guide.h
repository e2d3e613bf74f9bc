#pragma once
// The signed online edition of the user guide: refresh from the vendor's server into a cache
// folder (staged, then swapped in), and load the cached edition after verifying it again.
// Blocking file and network work: refresh runs in a task; load runs inline and is small.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "remote/http_client.h"

namespace vesk {

inline constexpr std::size_t kGuideCap = 4194304;
inline constexpr std::size_t kGuidePictureCap = 1048576;
inline constexpr std::size_t kGuidePicturesTotalCap = 33554432;

// A cached edition that verified.
struct CachedEdition {
  std::int64_t version = 0;
  std::string release;
  std::string body;
  // Picture path -> SVG text, in ascending order of path.
  std::map<std::string, std::string> pictures;
};

// SHA-256 as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);
// `path` with `suffix` appended to its last component ("guide-cache" -> "guide-cache.new").
std::filesystem::path path_with_suffix(const std::filesystem::path& path, std::string_view suffix);

// The application data folder's "guide-cache".
Result<std::filesystem::path> guide_cache_dir();

// Nothing when the folder holds no guide.json; an error text when what it holds does not verify.
Result<std::optional<CachedEdition>> load_guide_cache(const std::filesystem::path& folder, std::string_view key_hex,
                                                      std::string_view app_release);

Result<std::string> download_guide_file(const HttpClient& client, const std::string& address, std::size_t cap);
Result<void> verify_guide_signature(std::string_view key_hex, std::string_view body, std::string_view signature_text);

// Where a refresh takes its edition from and puts it.
struct GuideEndpoint {
  std::filesystem::path cache_dir;
  HttpClient client;
  std::string base_url;  // ends in "/guide-export/"
  std::string key_hex;
};

// One refresh at a time in the whole process ("busy" for a second one). `endpoint` is asked
// once the run is admitted. Answers the installed edition's version, or nothing when the server
// has nothing newer than the floor.
Result<std::optional<std::int64_t>> refresh_remote_guide(const std::function<Result<GuideEndpoint>()>& endpoint,
                                                         std::int64_t min_version, std::string_view min_release);

// The vendor's server and the built-in key.
Result<GuideEndpoint> vendor_guide_endpoint();

}  // namespace vesk
