/*
 * Keeps one process-wide version text behind a mutex, handing out copies made under the lock; an
 * empty text counts as not set.
 */
#include "platform/web_view_version.h"

#include <mutex>

namespace vesk {

namespace {
std::mutex version_mutex;
std::string version_text;
}  // namespace

void set_web_view_version(std::string version) {
  std::lock_guard lock(version_mutex);
  version_text = std::move(version);
}

Result<std::string> installed_web_view_version() {
  std::lock_guard lock(version_mutex);
  if (version_text.empty()) return make_error("no web view has started");
  return version_text;
}

}  // namespace vesk
