#pragma once
// Checks every built-in call of the page against the compiled-in grants and scopes.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "config/access_control.h"

namespace vesk {

// `command` is "<set>|<command>". Refused unless granted to `window` and, for a grant limited to
// the program's own pages, the caller is one of them; a denied entry always wins.
Result<void> check_grant(const AccessControlTables& tables, const std::string& command, const std::string& window,
                         bool own_page);

// Glob match where '*' stands for any run of characters (no other wildcards).
bool glob_match(std::string_view pattern, std::string_view text);

// A mailto: address with a field that asks the mail program to attach a file ("attach",
// "attachment", ...; any letter case, percent-encoded or not).
bool mail_address_attaches(std::string_view url);

// The opener's allow and deny lists; a mail address that attaches a file is never opened.
Result<void> check_url(const GlobalScopes& scopes, const std::string& url);

// The file scope: denied folders from the tables, and the files the user chose in our dialogs.
class FileScope {
 public:
  // `local_data` replaces kLocalDataVariable in the deny patterns.
  FileScope(const GlobalScopes& scopes, const std::filesystem::path& local_data);

  // A file the user just chose in our open or save dialog.
  void admit(const std::filesystem::path& chosen);
  // The path to use, or a refusal: never chosen, not absolute, or under a denied folder.
  Result<std::filesystem::path> check(const std::string& path) const;

  const std::vector<std::filesystem::path>& denied_roots() const { return denied_; }

 private:
  std::vector<std::filesystem::path> denied_;
  std::vector<std::filesystem::path> admitted_;
};

}  // namespace vesk
