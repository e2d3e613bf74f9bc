/*
 * Downloads a profile list together with its detached signature and hands both back only after the
 * signature over the raw body has held. The signature download and the data folder lookup also
 * serve the guide refresh. No state is kept between calls.
 */
#include "remote/remote_profiles.h"

#include "common/text.h"
#include "config/app_config.h"
#include "remote/signed_file.h"

namespace vesk {

Result<std::filesystem::path> app_data_dir(EnvReader env) {
  const auto roaming = roaming_app_data_dir(env);
  if (!roaming) return make_error("The application data folder is unknown: neither XDG_DATA_HOME nor HOME is set");
  return *roaming / kIdentifier;
}

Result<std::string> download_signature(const HttpClient& client, const std::string& address) {
  auto sig = download_capped(client, address + ".sig", kSignatureCap);
  if (!sig) {
    // Tests for a prefix, so it relies on the "HTTP <status>" wording of download_capped: "HTTP
    // 404" becomes "signature missing (HTTP 404)", while a transport error keeps its own text.
    if (sig.error().rfind("HTTP ", 0) == 0) return make_error("signature missing (" + sig.error() + ")");
    return make_error(sig.error());
  }
  if (!is_utf8(sig.value())) return make_error("signature missing or malformed");
  return std::move(sig.value());
}

Result<RemoteFile> fetch_profile_file(const HttpClient& client, std::string_view kind, const std::string& address) {
  auto body = download_capped(client, address, kProfileCap);
  if (!body) return make_error(body.error());
  auto sig = download_signature(client, address);
  if (!sig) return make_error(sig.error());
  // The signature covers bytes, so it is checked before the body is treated as text.
  if (auto ok = verify_profiles(kind, body.value(), sig.value()); !ok) return make_error(ok.error());
  if (!is_utf8(body.value())) return make_error("not UTF-8");
  return RemoteFile{std::move(body.value()), std::move(sig.value())};
}

Result<RemoteFile> fetch_remote_profiles(std::string_view kind) {
  const auto address = profile_url(kind);
  // An unknown kind ends here, before a client is built or the network used.
  if (!address) return make_error("unknown profile kind");
  auto client = http_client();
  if (!client) return make_error(client.error());
  return fetch_profile_file(client.value(), kind, *address);
}

bool verify_remote_profiles(std::string_view kind, std::string_view body, std::string_view sig) {
  return verify_profiles(kind, body, sig).ok();
}

}  // namespace vesk
