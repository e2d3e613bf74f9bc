/*
 * Turns a request path into a complete response from the embedded assets. serve_page cleans the
 * path, looks up the bytes, picks the content type from the extension and, for HTML, adds a
 * security policy extended with that page's hashes. A missing asset table or an unknown path ends
 * in the 404 response.
 */
#include "shell/page_server.h"

#include <array>

namespace vesk {

namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

PageResponse not_found_response() {
  PageResponse r;
  r.status = 404;
  r.content_type = "text/plain; charset=utf-8";
  r.headers = {{"Content-Type", r.content_type}, {"X-Content-Type-Options", "nosniff"}};
  static constexpr std::string_view text = "Not found";
  r.body.assign(text.begin(), text.end());
  return r;
}

std::string content_type_for(std::string_view path) {
  // The array size must match the number of rows. A spare slot would hold an empty extension,
  // which ends_with accepts for any path, so unknown files would get an empty type instead of the
  // fallback below.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> types{{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  }};
  const std::string p = lower_ascii(path);
  for (const auto& [ext, type] : types)
    if (ends_with(p, ext)) return std::string(type);
  return "application/octet-stream";
}

// Splits at "; " and joins the parts the same way. With one hash H, "default-src 'self';
// script-src 'self'" becomes "default-src 'self'; script-src 'self' H". A policy without
// script-src gets no hashes.
std::string page_policy(std::string_view csp, const std::vector<CspSourceHash>& hashes) {
  std::string out;
  std::size_t start = 0;
  while (start <= csp.size()) {
    std::size_t end = csp.find("; ", start);
    std::string_view directive = csp.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!out.empty()) out += "; ";
    out += directive;
    // The trailing space in the comparison keeps longer names such as script-src-elem from
    // matching.
    if (directive.substr(0, 11) == "script-src ")
      for (const auto& h : hashes) {
        out += ' ';
        out += h.text;
      }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return out;
}

PageResponse serve_page(const AppContext& ctx, std::string_view path) {
  std::string file(path);
  // Query and fragment go first, so "/?x=1" is reduced to "/" and still reaches the entry page
  // below.
  if (auto q = file.find_first_of("?#"); q != std::string::npos) file.resize(q);
  if (file.empty() || file == "/") file = "/" + (ctx.config.windows.empty() ? std::string("index.html") : ctx.config.windows[0].url);
  if (!ctx.assets) return not_found_response();
  auto bytes = ctx.assets->get(file);
  if (!bytes) return not_found_response();

  PageResponse r;
  r.content_type = content_type_for(file);
  r.body = std::move(*bytes);
  r.headers = {{"Content-Type", r.content_type}, {"X-Content-Type-Options", "nosniff"}};
  if (r.content_type.rfind("text/html", 0) == 0)
    r.headers.emplace_back("Content-Security-Policy", page_policy(ctx.config.security.csp, ctx.assets->csp_hashes(file)));
  return r;
}

}  // namespace vesk
