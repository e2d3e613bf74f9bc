#pragma once
// The HTTPS client of the signed downloads (profile lists, user guide): libcurl, 10 seconds for
// the whole request, at most 10 redirects (HTTPS only), the proxy from the environment or else
// the desktop's proxy settings (platform/system_proxy.h), server certificates checked against
// the system's store. Blocking: call it from a task, never from
// the main thread.
#include <cstddef>
#include <string>

#include "common/result.h"

namespace vesk {

// libcurl's one-time process-wide set-up; every user of libcurl goes through it first.
Result<void> curl_ready();

class HttpClient {
 public:
  // `trusted_ca_pem`: PEM certificates that alone are trusted; empty means the system's store.
  // The program passes its compiled-in anchor; tests pass their throwaway certificate.
  explicit HttpClient(std::string trusted_ca_pem = {}, long timeout_seconds = 10)
      : ca_pem_(std::move(trusted_ca_pem)), timeout_seconds_(timeout_seconds) {}

  const std::string& trusted_ca_pem() const { return ca_pem_; }
  long timeout_seconds() const { return timeout_seconds_; }

 private:
  std::string ca_pem_;
  long timeout_seconds_;
};

// A transport or client failure as libcurl reports it.
struct HttpError {
  std::string url;
  std::string detail;
};

// The display text of a client error.
std::string http_error_text(const HttpError& error);

// A client for the vendor's server with the compiled-in trust anchors, or the text of why it
// cannot be built.
Result<HttpClient> http_client();

// GET `address`; the body of a 2xx answer of at most `cap` bytes. Failures in this order: the
// transport's text, "HTTP <status>", "file too large" for a stated length above the cap (no body
// byte is read), the transport's text while reading, "file too large" once the body passes the
// cap (memory stays bounded, chunked answers included).
Result<std::string> download_capped(const HttpClient& client, const std::string& address, std::size_t cap);

}  // namespace vesk
