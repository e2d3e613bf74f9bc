/*
 * Decides whether a window may run a command, whether an address may be opened and whether a file
 * path may be used. For commands and addresses a deny entry beats an allow entry, and whatever no
 * allow entry matches is refused. Files start out refused: FileScope fixes its denied folders when
 * built, and check() passes a path only after admit() has recorded it.
 */
#include "shell/access.h"

#include <algorithm>
#include <system_error>

#include "common/codec.h"
#include "common/text.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

bool matches(const AllowedCommand& entry, const std::string& command, const std::string& window, bool own_page) {
  return entry.command == command && entry.window == window && (!entry.local_only || own_page);
}

// Symbolic links and ".." resolved as far as the path exists, so a link cannot lead around a denial.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  // Fails on a loop of links, for example; the path is then only tidied as text, with no link
  // followed.
  fs::path r = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : r;
}

// Compares whole components, not characters: "/data/app" holds "/data/app/x" but not
// "/data/apple".
bool is_within(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

// One round of %XX decoding; anything that is not a valid escape stays as it is.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = text[i] == '%' && i + 2 < text.size() ? hex_decode(text.substr(i + 1, 2)) : std::nullopt;
    if (byte) {
      out += *byte;
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool mail_address_attaches(std::string_view url) {
  // Decoded until nothing changes: a mail program may decode once more than we would.
  std::string text = ascii_lower(url);
  // Ends because a round that changes the text also shortens it: "%2561ttach" becomes "%61ttach",
  // then "attach", which decodes to itself.
  for (;;) {
    std::string next = ascii_lower(percent_decoded(text));
    if (next == text) break;
    text = std::move(next);
  }
  if (text.rfind("mailto:", 0) != 0) return false;
  const auto query = text.find('?');
  if (query == std::string::npos) return false;
  std::size_t at = query + 1;
  while (at <= text.size()) {
    // Without a further separator the field runs to the end of the text, and `at` then passes the
    // size, which ends the loop.
    const std::size_t end = std::min(text.find_first_of("&;", at), text.size());
    std::string_view field(text.data() + at, end - at);
    const std::string_view name = field.substr(0, field.find('='));
    // "attach", "attachment", "attachments" and the like all name a file to send.
    if (name.find("attach") != std::string_view::npos) return true;
    at = end + 1;
  }
  return false;
}

Result<void> check_grant(const AccessControlTables& tables, const std::string& command, const std::string& window,
                         bool own_page) {
  auto hit = [&](const std::vector<AllowedCommand>& list) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return matches(e, command, window, own_page); });
  };
  if (hit(tables.denied_commands) || !hit(tables.allowed_commands))
    return make_error(command + " not allowed for window \"" + window + "\"" +
                      (own_page ? std::string() : std::string(" from this page")));
  return {};
}

// Matches the whole text, "*" standing for any run of characters, "/" and the empty run included.
// On a mismatch only the latest star is retried, taking one character more. With "a*bc" and
// "abxbc" the star first takes nothing, fails at "x", then grows to "bx" and the rest matches.
bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Result<void> check_url(const GlobalScopes& scopes, const std::string& url) {
  auto any = [&](const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(), [&](const auto& g) { return glob_match(g, url); });
  };
  if (any(scopes.opener_deny) || !any(scopes.opener_allow) || mail_address_attaches(url))
    return make_error("Opening the address " + url + " is not allowed");
  return {};
}

// Denied folders are resolved here just as check() resolves its path, so both sides compare in the
// same form.
FileScope::FileScope(const GlobalScopes& scopes, const fs::path& local_data) {
  const std::string var = kLocalDataVariable;
  for (std::string pattern : scopes.files_deny) {
    if (pattern.rfind(var, 0) == 0) pattern = local_data.string() + pattern.substr(var.size());
    // "<folder>/**" and "<folder>" both deny the folder and everything below it.
    if (pattern.size() >= 3 && pattern.compare(pattern.size() - 3, 3, "/**") == 0) pattern.resize(pattern.size() - 3);
    if (!pattern.empty()) denied_.push_back(resolved(pattern));
  }
}

// Records this one path, not what lies below it: admitting a folder does not admit its files.
void FileScope::admit(const fs::path& chosen) {
  fs::path r = resolved(chosen);
  if (std::find(admitted_.begin(), admitted_.end(), r) == admitted_.end()) admitted_.push_back(std::move(r));
}

Result<fs::path> FileScope::check(const std::string& path) const {
  fs::path p(path);
  if (path.empty() || !p.is_absolute()) return make_error("forbidden path: " + path);
  fs::path r = resolved(p);
  // Denials come before the admitted list, so choosing a file inside a denied folder does not open
  // it up.
  for (const auto& root : denied_)
    if (is_within(r, root)) return make_error("forbidden path: " + path + " (the web view's own data)");
  if (std::find(admitted_.begin(), admitted_.end(), r) == admitted_.end())
    return make_error("forbidden path: " + path + " (not chosen in a file dialog)");
  // The caller gets the resolved path, the one that was compared, rather than the text it passed
  // in.
  return r;
}

}  // namespace vesk
