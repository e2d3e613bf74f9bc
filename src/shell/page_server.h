#pragma once
// Answers requests for our own page scheme from the embedded table. No web-view API here.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/app_config.h"

namespace vesk {

struct PageResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type included
  std::vector<std::uint8_t> body;
};

// 404 with the text "Not found".
PageResponse not_found_response();

// `path` is the request URI's path ("/index.html"); "/" means the window's entry page.
PageResponse serve_page(const AppContext& ctx, std::string_view path);

// The policy for an HTML page: `csp` with `hashes` appended to script-src; other directives untouched.
std::string page_policy(std::string_view csp, const std::vector<CspSourceHash>& hashes);

std::string content_type_for(std::string_view path);

}  // namespace vesk
