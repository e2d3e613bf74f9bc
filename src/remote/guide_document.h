#pragma once
// The online user guide's envelope: what the back end checks in guide.json before it trusts a
// picture path or a version. The chapters' content is the page's.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace vesk {

inline constexpr std::size_t kMaxGuidePictures = 400;

struct Version3 {
  std::int64_t major = 0, minor = 0, patch = 0;
  auto operator<=>(const Version3&) const = default;
};

// "major.minor[.patch]" with white space around ignored; parts after the third are ignored.
std::optional<Version3> parse_version3(std::string_view text);
// Only the first two parts.
std::optional<std::pair<std::int64_t, std::int64_t>> parse_major_minor(std::string_view text);

// "img/" and a name of 5 to 104 letters, digits, ".", "_", "-", ending in ".svg", not starting
// with "."; so a path never leaves the picture folder.
bool is_guide_picture_path(std::string_view path);

// A parsed JSON document as a flat table of nodes that refer to their children by index: no
// nesting depth makes copying, walking or freeing it recurse (a tree of nested values would,
// and a signed document may still nest deeply).
struct JsonTree {
  enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    std::int64_t integer = 0;  // Integer; Unsigned when it fits
    bool unsigned_fits = false;
    std::string text;                   // String
    std::vector<std::size_t> children;  // Array elements or Object values, in document order
    std::vector<std::string> keys;      // Object member names, beside `children`
  };
  std::vector<Node> nodes;  // nodes[0] is the root

  static std::optional<JsonTree> parse(std::string_view text);
  const Node& root() const { return nodes.front(); }
  const Node& at(std::size_t index) const { return nodes[index]; }
  // The object's member of that name (the last one when a name repeats), or null.
  const Node* member(const Node& object, std::string_view name) const;
};

// A guide.json that passed validate_guide_json.
struct GuideEnvelope {
  std::string release;
  std::int64_t version = 0;
  // Picture path -> SHA-256 digest, in document order.
  std::vector<std::pair<std::string, std::string>> pictures;
};

// The ten checks in order; the first failure's text is the answer.
Result<GuideEnvelope> validate_guide_json(std::string_view body, std::string_view app_release);

// Depth first through `chapters` of `doc` (any depth, without recursion): the first figure source that is
// not a key of `pictures`, as its text or "<not a path>" when it is not a text.
std::optional<std::string> collect_figure_sources(const JsonTree& doc, const JsonTree::Node& chapters,
                                                  const std::vector<std::pair<std::string, std::string>>& pictures);

}  // namespace vesk
