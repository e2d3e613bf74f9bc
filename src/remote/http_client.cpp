/*
 * Downloads one HTTPS address into memory with a ceiling on the body size. Two libcurl callbacks
 * share a Transfer with the calling function: the header callback judges the status and the stated
 * length, the body callback collects bytes and holds the cap against what really arrives. Either
 * one stops the transfer by returning 0 and leaves its reason in the struct, which is read before
 * libcurl's own result code. The library's global start-up runs once per process, and its result
 * is checked before each download.
 */
#include "remote/http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

#include "common/text.h"
#include "config/app_config.h"
#include "config/trust_anchors.h"
#include "platform/system_proxy.h"

namespace vesk {

namespace {

enum class Stop { None, Status, TooLarge };

struct Transfer {
  CURL* curl = nullptr;
  std::size_t cap = 0;
  std::string body;
  Stop stop = Stop::None;
  long status = 0;
  bool has_location = false;
};

bool starts_with_ci(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && ascii_iequals(line.substr(0, prefix.size()), prefix);
}

// Sees every answer's header lines; at the end of the final answer's headers it decides on
// the status and the stated length before a body byte is taken.
std::size_t on_header(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t len = size * n;
  const std::string_view line(data, len);
  if (starts_with_ci(line, "HTTP/")) {
    // Every answer begins with a status line, so a Location seen on a redirect does not carry over
    // to the next answer.
    t->has_location = false;
  } else if (starts_with_ci(line, "location:")) {
    t->has_location = true;
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200) return len;                                 // an interim answer
    // A 3xx without a Location is final, so a bare 304 goes on to stop as Status.
    if (code >= 300 && code < 400 && t->has_location) return len;  // followed by the client
    t->status = code;
    if (code > 299) {
      t->stop = Stop::Status;
      return 0;
    }
    curl_off_t stated = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stated);
    // `stated` is -1 when the length is unknown; then on_body alone enforces the cap.
    if (stated >= 0 && static_cast<std::size_t>(stated) > t->cap) {
      t->stop = Stop::TooLarge;
      return 0;
    }
  }
  return len;
}

std::size_t on_body(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t len = size * n;
  // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 10 and 8
  // bytes held, a chunk of 3 is refused because 3 > 2.
  if (len > t->cap - t->body.size()) {
    t->stop = Stop::TooLarge;
    return 0;
  }
  t->body.append(data, len);
  return len;
}

}  // namespace

// The result of the single attempt is kept, so later calls report the same failure without trying
// again.
Result<void> curl_ready() {
  static std::once_flag once;
  static CURLcode rc = CURLE_OK;
  std::call_once(once, [] { rc = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (rc != CURLE_OK) return make_error(std::string("the HTTP client could not start: ") + curl_easy_strerror(rc));
  return {};
}

std::string http_error_text(const HttpError& error) {
  return "error sending request for url (" + error.url + "): " + error.detail;
}

Result<HttpClient> http_client() {
  if (auto ready = curl_ready(); !ready) return make_error(ready.error());
  return HttpClient(vendor_tls_ca_pem());
}

Result<std::string> download_capped(const HttpClient& client, const std::string& address, std::size_t cap) {
  if (auto ready = curl_ready(); !ready) return make_error(ready.error());
  CURL* curl = curl_easy_init();
  if (!curl) return make_error(http_error_text({address, "the HTTP client could not start"}));
  Transfer t;
  t.curl = curl;
  t.cap = cap;
  char err[CURL_ERROR_SIZE] = {0};
  static const std::string user_agent = std::string(kProductWord) + "/" + kVersion;
  curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, client.timeout_seconds());
  // Keeps libcurl from using signals for its timeouts, which do not mix with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
  // A proxy tunnel's own answer is not the server's.
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  if (const auto proxy = system_proxy_for(address)) curl_easy_setopt(curl, CURLOPT_PROXY, proxy->c_str());
  if (!client.trusted_ca_pem().empty()) {
    // CURL_BLOB_COPY gives libcurl its own copy, so the local blob may go out of scope before the
    // transfer runs.
    curl_blob blob{const_cast<char*>(client.trusted_ca_pem().data()), client.trusted_ca_pem().size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    // Clears any default certificate directory, so that it does not add to the client's own PEM.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK && t.status == 0) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.status);
  curl_easy_cleanup(curl);
  // libcurl does not copy the header list, so it is freed only once the handle is gone.
  curl_slist_free_all(headers);

  // A stop from a callback also makes rc an error, so the recorded reason is looked at first to
  // give the more exact message.
  if (t.stop == Stop::Status) return make_error("HTTP " + std::to_string(t.status));
  if (t.stop == Stop::TooLarge) return make_error("file too large");
  if (rc != CURLE_OK) return make_error(http_error_text({address, err[0] ? err : curl_easy_strerror(rc)}));
  if (t.status < 200 || t.status > 299) return make_error("HTTP " + std::to_string(t.status));
  return std::move(t.body);
}

}  // namespace vesk
