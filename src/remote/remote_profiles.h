#pragma once
// The signed bank and printer profile lists: download and verify; the page parses and stores them.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/known_folders.h"
#include "remote/http_client.h"

namespace vesk {

inline constexpr std::size_t kProfileCap = 262144;
inline constexpr std::size_t kSignatureCap = 1024;

// A downloaded document and its signature file, both as downloaded.
struct RemoteFile {
  std::string body;
  std::string sig;
};

// The per-user application data folder; only resolved, setup creates it.
Result<std::filesystem::path> app_data_dir(EnvReader env = process_env);

// Downloads the detached signature beside `address` ("<address>.sig", at most kSignatureCap); a
// non-2xx answer becomes "signature missing (HTTP <status>)", other failures pass unchanged, a
// file that is not UTF-8 is "signature missing or malformed".
Result<std::string> download_signature(const HttpClient& client, const std::string& address);

// Downloads `address` and its signature with one client and verifies them as `kind`.
Result<RemoteFile> fetch_profile_file(const HttpClient& client, std::string_view kind, const std::string& address);

// The whole command: the kind's address on the vendor's server, a new client, the download.
Result<RemoteFile> fetch_remote_profiles(std::string_view kind);

// verify_profiles as a yes or no; the reason is dropped.
bool verify_remote_profiles(std::string_view kind, std::string_view body, std::string_view sig);

}  // namespace vesk
