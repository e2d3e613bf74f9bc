/*
 * Turns a remote JSON manifest into an installed update in three steps: a check fetches and judges
 * the manifest, a download fetches the package and verifies its signature, and an install hands
 * the bytes to the platform layer. The steps pass data on through two members, the offered
 * manifest and the verified package, so an install needs an earlier download that succeeded. One
 * mutex guards both members and is held only while they are read or replaced, not during a fetch
 * or the install.
 */
#include "shell/updater.h"

#include "config/app_config.h"
#include "shell/minisign.h"

namespace vesk {

namespace {

constexpr std::size_t kManifestLimit = 1 << 20;
constexpr std::size_t kPackageLimit = std::size_t{512} << 20;

// A missing member and one of another type both give nullopt: `"notes": 5` reads as no notes, and
// a numeric `version` is reported as not set.
std::optional<std::string> text_member(const nlohmann::json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Drops a single leading v, so "v2.1.0" is parsed as "2.1.0". The empty test comes first because
// erasing needs a character to look at.
std::optional<SemVer> manifest_version(std::string v) {
  if (!v.empty() && (v[0] == 'v' || v[0] == 'V')) v.erase(0, 1);
  return parse_semver(v);
}

}  // namespace

Result<void> check_update_endpoint(const std::string& endpoint) {
  if (endpoint.rfind("https://", 0) != 0)
    return make_error("The configured updater endpoint must use a secure protocol like `https`.");
  return {};
}

Result<std::optional<UpdateManifest>> read_update_manifest(const std::string& text, const std::string& current,
                                                           const std::string& platform) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object
  // either, so one test catches bad JSON, arrays and scalars.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return make_error("Could not parse the updater response: it is not a JSON object");
  auto version_text = text_member(doc, "version");
  if (!version_text) return make_error("the `version` field was not set on the updater response");
  auto version = manifest_version(*version_text);
  if (!version) return make_error("the `version` field on the updater response is not a valid version");
  auto cur = parse_semver(current);
  if (!cur) return make_error("the program's own version is not valid");

  UpdateManifest m;
  m.version = *version_text;
  if (m.version[0] == 'v' || m.version[0] == 'V') m.version.erase(0, 1);
  m.notes = text_member(doc, "notes");
  m.pub_date = text_member(doc, "pub_date");

  // Once `platforms` exists, the top-level `url` and `signature` are no longer consulted, even if
  // the entry lacks them.
  const nlohmann::json* source = &doc;
  if (auto p = doc.find("platforms"); p != doc.end()) {
    if (!p->is_object()) return make_error("the `platforms` field on the updater response is not an object");
    auto entry = p->find(platform);
    if (entry == p->end() || !entry->is_object())
      return make_error("the platform `" + platform + "` was not found on the response `platforms` object");
    source = &*entry;
  }
  auto url = text_member(*source, "url");
  if (!url) return make_error("the `url` field was not set on the updater response");
  auto sig = text_member(*source, "signature");
  if (!sig) return make_error("the `signature` field was not set on the updater response");
  m.url = *url;
  m.signature = *sig;

  // Compared last, so a manifest without a `url` is an error even when its version is old. Equal
  // versions compare as 0 and give an empty optional, which is success without an update.
  if (compare_semver(*version, *cur) <= 0) return std::optional<UpdateManifest>();
  return std::optional<UpdateManifest>(std::move(m));
}

nlohmann::ordered_json update_info(const UpdateManifest& m, const std::string& current) {
  using J = nlohmann::ordered_json;
  return {{"version", m.version},
          {"currentVersion", current},
          {"notes", m.notes ? J(*m.notes) : J(nullptr)},
          {"pubDate", m.pub_date ? J(*m.pub_date) : J(nullptr)}};
}

Updater::Updater(nlohmann::ordered_json settings, std::string current_version, Fetcher& fetcher,
                 PackageInstaller& installer)
    : settings_(std::move(settings)), current_(std::move(current_version)), fetcher_(fetcher), installer_(installer) {}

Result<std::optional<UpdateManifest>> Updater::check() {
  auto endpoints = settings_.find("endpoints");
  if (endpoints == settings_.end() || !endpoints->is_array() || endpoints->empty() || !(*endpoints)[0].is_string())
    return make_error("Updater does not have any endpoints set.");
  const std::string endpoint = (*endpoints)[0].get<std::string>();
  if (auto ok = check_update_endpoint(endpoint); !ok) return make_error(ok.error());
  auto body = fetcher_.get(endpoint, kManifestLimit);
  if (!body) return make_error(body.error());
  auto manifest = read_update_manifest(std::string(body.value().begin(), body.value().end()), current_, kUpdatePlatform);
  if (!manifest) return manifest;
  std::lock_guard lock(mu_);
  // Both members change under one lock: a package verified for an earlier offer must not be
  // installed after a new check. A failed check returns above and leaves both as they were.
  offered_ = manifest.value();
  verified_.reset();
  return manifest;
}

Result<void> Updater::download(const FetchProgress* progress) {
  // The offer is copied out in its own block because check() locks the same non-recursive mutex.
  std::optional<UpdateManifest> offer;
  {
    std::lock_guard lock(mu_);
    offer = offered_;
  }
  if (!offer) {
    auto checked = check();
    if (!checked) return make_error(checked.error());
    if (!checked.value()) return make_error("There is no update to download");
    offer = checked.value();
  }
  auto package = fetcher_.get(offer->url, kPackageLimit, progress);
  if (!package) return make_error(package.error());
  const std::string pubkey = settings_.value("pubkey", std::string());
  // Nothing unverified is ever kept, let alone installed.
  if (auto ok = verify_minisign(package.value(), offer->signature, pubkey); !ok) return make_error(ok.error());
  std::lock_guard lock(mu_);
  verified_ = std::move(package.value());
  return {};
}

Result<void> Updater::install() {
  // Installing from a copy lets the lock go first and keeps the verified package for another try.
  std::vector<std::uint8_t> package;
  {
    std::lock_guard lock(mu_);
    if (!verified_) return make_error("No verified update package has been downloaded");
    package = *verified_;
  }
  std::string mode = "passive";
  if (auto w = settings_.find("windows"); w != settings_.end() && w->is_object())
    mode = w->value("installMode", mode);
  return installer_.install(package, mode);
}

Result<void> Updater::download_and_install(const FetchProgress* progress) {
  if (auto ok = installable(); !ok) return ok;
  if (auto ok = download(progress); !ok) return ok;
  return install();
}

}  // namespace vesk
