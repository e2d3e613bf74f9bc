/*
 * Holds long answers for a page until it fetches them: put files the bytes under a fresh path, and
 * respond hands them over once and erases them. The deque keeps arrival order, so the front is the
 * oldest answer.
 */
#include "shell/bridge_answers.h"

#include <sodium.h>

#include "shell/bridge.h"

namespace vesk {

std::string AnswerStore::put(Text text) {
  // The same secure random source as the invoke key: nobody can guess an address.
  std::string path = std::string(kAnswerPathPrefix) + draw_invoke_key();
  // Dropping before adding keeps at most 16: a seventeenth put discards the first answer.
  if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
  waiting_.emplace_back(path, std::move(text));
  return path;
}

PageResponse AnswerStore::respond(std::string_view path) {
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->first.size() != path.size() || sodium_memcmp(it->first.data(), path.data(), path.size()) != 0) continue;
    PageResponse r;
    r.content_type = "application/json; charset=utf-8";
    r.headers = {{"Content-Type", r.content_type}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
    r.body = std::move(it->second);
    // Only the one closing NUL goes; JSON text must not end in it.
    if (!r.body.empty() && r.body.back() == 0) r.body.pop_back();
    waiting_.erase(it);
    return r;
  }
  return not_found_response();
}

}  // namespace vesk
