#pragma once
// Self-update: the manifest, the signed package and the install step. Blocking calls: run them
// off the main thread. The install itself is a platform layer (PackageInstaller).
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "shell/https_fetch.h"

namespace vesk {

struct UpdateManifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;
};

// Refuses an endpoint that is not https.
Result<void> check_update_endpoint(const std::string& endpoint);

// Reads the manifest: `platforms[platform]` or top-level `url` and `signature`. Nothing when
// `version` is not newer than `current`.
Result<std::optional<UpdateManifest>> read_update_manifest(const std::string& text, const std::string& current,
                                                           const std::string& platform);

// {version, currentVersion, notes, pubDate} as the page reads it.
nlohmann::ordered_json update_info(const UpdateManifest& m, const std::string& current);

// The platform key of this build's packages.
inline constexpr const char* kUpdatePlatform = "linux-x86_64";

class PackageInstaller {
 public:
  virtual ~PackageInstaller() = default;
  // Whether this system can install the packages at all: asked before anything is downloaded.
  virtual Result<void> installable() const = 0;
  // Installs the verified package; `install_mode` is "passive" here.
  virtual Result<void> install(const std::vector<std::uint8_t>& package, const std::string& install_mode) = 0;
};

class Updater {
 public:
  // `settings`: the "updater" plugin entry {endpoints, pubkey, windows.installMode}.
  Updater(nlohmann::ordered_json settings, std::string current_version, Fetcher& fetcher, PackageInstaller& installer);

  Result<std::optional<UpdateManifest>> check();
  // Downloads the package of the last check (checking first if none) and verifies it.
  Result<void> download(const FetchProgress* progress);
  // Installs a downloaded, verified package.
  Result<void> install();
  // Nothing is downloaded when the package could not be installed anyway.
  Result<void> download_and_install(const FetchProgress* progress);
  Result<void> installable() const { return installer_.installable(); }

 private:
  nlohmann::ordered_json settings_;
  std::string current_;
  Fetcher& fetcher_;
  PackageInstaller& installer_;
  std::mutex mu_;
  std::optional<UpdateManifest> offered_;
  std::optional<std::vector<std::uint8_t>> verified_;
};

}  // namespace vesk
