#pragma once
// A small HTTP(S) client for the updater: libcurl, the system CA bundle, the proxy from the
// environment. Blocking: call it off the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

struct FetchProgress {
  // Called once with the announced length (if any), then with the size of each chunk.
  std::function<void(std::optional<std::uint64_t>)> started;
  std::function<void(std::size_t)> chunk;
};

class Fetcher {
 public:
  virtual ~Fetcher() = default;
  // The body of a 2xx answer, at most `limit` bytes; anything else is an error text.
  virtual Result<std::vector<std::uint8_t>> get(const std::string& url, std::size_t limit,
                                                const FetchProgress* progress = nullptr) = 0;
};

class CurlFetcher : public Fetcher {
 public:
  explicit CurlFetcher(std::string user_agent, long timeout_seconds = 30)
      : user_agent_(std::move(user_agent)), timeout_seconds_(timeout_seconds) {}
  Result<std::vector<std::uint8_t>> get(const std::string& url, std::size_t limit,
                                        const FetchProgress* progress = nullptr) override;
  // Tests trust their own certificate authority.
  void set_ca_file(std::string path) { ca_file_ = std::move(path); }

 private:
  std::string user_agent_;
  long timeout_seconds_;
  std::string ca_file_;
};

}  // namespace vesk
