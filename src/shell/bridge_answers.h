#pragma once
// Long answers that the page fetches from our own scheme instead of receiving them through the
// reply API. The reply then carries only an address; the web view reads the text in pieces, so the
// main thread never builds a script string of many megabytes. No web-view API here; main thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/page_server.h"

namespace vesk {

// Request paths of stored answers begin with this; no page file does.
inline constexpr std::string_view kAnswerPathPrefix = "/.answers/";

class AnswerStore {
 public:
  using Text = std::vector<std::uint8_t>;
  // Answers the page has not fetched yet; past this the oldest goes (its fetch then fails).
  static constexpr std::size_t kMaxWaiting = 16;

  // Keeps `text` (a written answer's bytes: the JSON text and a closing NUL) until it is fetched
  // once; returns the path to fetch it from, under kAnswerPathPrefix with an unguessable id.
  std::string put(Text text);
  // The text stored at `path` as JSON, removed from the store; "Not found" for an unknown or
  // fetched path.
  PageResponse respond(std::string_view path);
  // The page is gone (reloaded, crashed): what it was sent can no longer be fetched.
  void clear() { waiting_.clear(); }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::deque<std::pair<std::string, Text>> waiting_;
};

}  // namespace vesk
