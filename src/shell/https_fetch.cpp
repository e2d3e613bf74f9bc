/*
 * Downloads a URL into memory with libcurl, under a size limit. CurlFetcher::get sets up a handle
 * and a Sink and runs the transfer to its end on the calling thread, while on_data appends each
 * accepted piece to the Sink and reports progress. Failures of the transfer are tested in a fixed
 * order: too large, then a transport error, then a status outside 200 to 299.
 */
#include "shell/https_fetch.h"

#include <curl/curl.h>

#include "remote/http_client.h"

namespace vesk {

namespace {

struct Sink {
  std::vector<std::uint8_t> body;
  std::size_t limit = 0;
  bool too_big = false;
  bool announced = false;
  CURL* curl = nullptr;
  const FetchProgress* progress = nullptr;
};

std::size_t on_data(char* data, std::size_t size, std::size_t n, void* user) {
  auto* s = static_cast<Sink*>(user);
  const std::size_t len = size * n;
  if (s->progress && !s->announced) {
    s->announced = true;
    // Stays -1 when the length is unknown, which `started` receives as no value. An empty body
    // brings no data here, so it is never announced.
    curl_off_t total = -1;
    curl_easy_getinfo(s->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (s->progress->started)
      s->progress->started(total >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total)) : std::nullopt);
  }
  // With a limit of 1000 and 900 bytes held, 200 more stop the transfer; a body of exactly 1000
  // passes.
  if (s->body.size() + len > s->limit) {
    s->too_big = true;
    return 0;  // aborts the transfer
  }
  s->body.insert(s->body.end(), data, data + len);
  if (s->progress && s->progress->chunk) s->progress->chunk(len);
  return len;
}

}  // namespace

Result<std::vector<std::uint8_t>> CurlFetcher::get(const std::string& url, std::size_t limit,
                                                   const FetchProgress* progress) {
  if (auto ready = curl_ready(); !ready) return make_error("error sending request: " + ready.error());
  CURL* curl = curl_easy_init();
  if (!curl) return make_error("error sending request: the HTTP client could not start");
  Sink sink;
  sink.limit = limit;
  sink.curl = curl;
  sink.progress = progress;
  char err[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // The first URL may be plain http, but a redirect may lead only to https.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent_.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_seconds_);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (!ca_file_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Comes before `rc`, because the abort in on_data also makes curl report a write error.
  if (sink.too_big) return make_error("error decoding response body: the answer is larger than " + std::to_string(limit) + " bytes");
  if (rc != CURLE_OK)
    return make_error(std::string("error sending request for url (") + url + "): " + (err[0] ? err : curl_easy_strerror(rc)));
  if (status < 200 || status > 299)
    return make_error("Download request failed with status: " + std::to_string(status));
  // `body` is a member of a local, so without the move it would be copied.
  return std::move(sink.body);
}

}  // namespace vesk
