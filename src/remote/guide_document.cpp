/*
 * Parses guide.json into a flat node table and checks it before its picture list is handed on. The
 * JSON parser's events drive a builder that appends nodes and links them to their parents by
 * index; the validator then looks members up in that table and stops at the first failed check.
 * Picture paths and digests are checked before the chapter walk, which needs the finished list.
 * Node pointers and references point into the table, so they hold only while the tree lives
 * unchanged.
 */
#include "remote/guide_document.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "common/text.h"

namespace vesk {

namespace {

using Kind = JsonTree::Kind;

// The digit check comes first because from_chars would accept a leading minus. "007" gives 7, an
// empty part gives nothing, and a number too large for a signed 64-bit value fails through ec.
std::optional<std::int64_t> decimal(std::string_view part) {
  if (part.empty()) return std::nullopt;
  for (char c : part)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
  if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return v;
}

std::vector<std::string_view> split_dots(std::string_view text, std::size_t max_parts) {
  std::vector<std::string_view> parts;
  while (parts.size() < max_parts) {
    const auto dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

// Builds the node table from the parser's events.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(JsonTree& tree) : tree_(tree) {}
  bool null() override { return add(Kind::Null); }
  bool boolean(bool) override { return add(Kind::Boolean); }
  bool number_integer(number_integer_t v) override {
    add(Kind::Integer);
    tree_.nodes.back().integer = v;
    return true;
  }
  // The parser reports non-negative whole numbers here and negative ones through number_integer,
  // so a plain 1 arrives as Unsigned. Above INT64_MAX the node keeps unsigned_fits false and
  // integer 0.
  bool number_unsigned(number_unsigned_t v) override {
    add(Kind::Unsigned);
    if (v <= static_cast<number_unsigned_t>(INT64_MAX)) {
      tree_.nodes.back().integer = static_cast<std::int64_t>(v);
      tree_.nodes.back().unsigned_fits = true;
    }
    return true;
  }
  bool number_float(number_float_t, const string_t&) override { return add(Kind::Float); }
  bool string(string_t& v) override {
    add(Kind::String);
    tree_.nodes.back().text = std::move(v);
    return true;
  }
  bool binary(binary_t&) override { return add(Kind::Null); }
  bool start_object(std::size_t) override { return open(Kind::Object); }
  bool key(string_t& v) override {
    key_ = std::move(v);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Kind::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Appends a node and links it to the innermost open container. In an object, keys and children
  // grow together, so index i in both means the same member.
  bool add(Kind kind) {
    const std::size_t id = tree_.nodes.size();
    tree_.nodes.push_back(JsonTree::Node{kind});
    if (!open_.empty()) {
      // Taken only after push_back, which may move the nodes and would leave an earlier reference
      // dangling.
      JsonTree::Node& parent = tree_.nodes[open_.back()];
      parent.children.push_back(id);
      if (parent.kind == Kind::Object) parent.keys.push_back(std::move(key_));
    }
    return true;
  }
  bool open(Kind kind) {
    // The container must be linked to its parent before it goes on the stack, where it becomes the
    // parent of whatever follows.
    add(kind);
    open_.push_back(tree_.nodes.size() - 1);
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
  JsonTree& tree_;
  // Indexes of the containers still open, innermost last.
  std::vector<std::size_t> open_;
  std::string key_;
};

// Takes null so that a member() result can be passed straight in. A float such as 1.0 is not an
// integer here, nor is an unsigned value above INT64_MAX.
std::optional<std::int64_t> as_integer(const JsonTree::Node* v) {
  if (!v) return std::nullopt;
  if (v->kind == Kind::Integer || (v->kind == Kind::Unsigned && v->unsigned_fits)) return v->integer;
  return std::nullopt;
}

// Upper-case digits are refused, so a digest has just one accepted spelling.
bool is_lower_hex_digest(const JsonTree::Node& v) {
  if (v.kind != Kind::String) return false;
  const std::string& s = v.text;
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::optional<JsonTree> JsonTree::parse(std::string_view text) {
  JsonTree tree;
  TreeBuilder builder(tree);
  if (!nlohmann::json::sax_parse(text, &builder) || tree.nodes.empty()) return std::nullopt;
  return tree;
}

const JsonTree::Node* JsonTree::member(const Node& object, std::string_view name) const {
  if (object.kind != Kind::Object) return nullptr;
  for (std::size_t i = object.keys.size(); i-- > 0;)
    if (object.keys[i] == name) return &nodes[object.children[i]];
  return nullptr;
}

std::optional<Version3> parse_version3(std::string_view text) {
  const auto parts = split_dots(trim_unicode(text), 3);
  if (parts.size() < 2) return std::nullopt;
  const auto major = decimal(parts[0]), minor = decimal(parts[1]);
  if (!major || !minor) return std::nullopt;
  Version3 v{*major, *minor, 0};
  if (parts.size() == 3) {
    // "1.2" leaves patch at 0, but a third part that is present must be a number: "1.2.x" fails as
    // a whole.
    const auto patch = decimal(parts[2]);
    if (!patch) return std::nullopt;
    v.patch = *patch;
  }
  return v;
}

std::optional<std::pair<std::int64_t, std::int64_t>> parse_major_minor(std::string_view text) {
  const auto parts = split_dots(trim_unicode(text), 2);
  if (parts.size() < 2) return std::nullopt;
  const auto major = decimal(parts[0]), minor = decimal(parts[1]);
  if (!major || !minor) return std::nullopt;
  return std::pair{*major, *minor};
}

bool is_guide_picture_path(std::string_view path) {
  constexpr std::string_view prefix = "img/";
  if (path.substr(0, prefix.size()) != prefix) return false;
  const std::string_view name = path.substr(prefix.size());
  // The shortest names that pass look like "a.svg", 5 characters. The loop below admits no "/", so
  // "img/sub/a.svg" fails there.
  if (name.size() < 5 || name.size() > 104 || name.front() == '.' || !name.ends_with(".svg")) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> collect_figure_sources(const JsonTree& doc, const JsonTree::Node& chapters,
                                                  const std::vector<std::pair<std::string, std::string>>& pictures) {
  // Holds views into the strings of `pictures`, which must stay unchanged during the walk.
  std::unordered_set<std::string_view> listed;
  for (const auto& [path, digest] : pictures) listed.insert(path);
  // Children are pushed last-first so they come off the stack in document order.
  std::vector<const JsonTree::Node*> todo{&chapters};
  while (!todo.empty()) {
    const JsonTree::Node* node = todo.back();
    todo.pop_back();
    // member() gives null for a node that is not an object, so arrays and plain values go straight
    // on to the push of their children.
    if (const JsonTree::Node* figure = doc.member(*node, "figure")) {
      if (const JsonTree::Node* src = doc.member(*figure, "src"); src && src->kind == Kind::Object) {
        for (std::size_t child : src->children) {
          const JsonTree::Node& value = doc.at(child);
          if (value.kind != Kind::String) return std::string("<not a path>");
          if (!listed.contains(value.text)) return value.text;
        }
      }
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) todo.push_back(&doc.at(*it));
  }
  return std::nullopt;
}

// References such as `release` point into `parsed`, which lives until the return; the envelope
// takes its own copies.
Result<GuideEnvelope> validate_guide_json(std::string_view body, std::string_view app_release) {
  const auto parsed = JsonTree::parse(body);
  if (!parsed) return make_error("guide.json is not valid JSON");
  const JsonTree& doc = *parsed;
  const JsonTree::Node& root = doc.root();

  const auto schema_version = as_integer(doc.member(root, "schemaVersion"));
  if (!schema_version) return make_error("guide.json has no schemaVersion");
  if (*schema_version != 1) return make_error("guide.json schemaVersion " + std::to_string(*schema_version) + " is not supported");

  const auto version = as_integer(doc.member(root, "version"));
  if (!version || *version <= 0) return make_error("guide.json has no valid version");

  const JsonTree::Node* release_member = doc.member(root, "release");
  if (!release_member || release_member->kind != Kind::String) return make_error("guide.json has no release");
  const std::string& release = release_member->text;
  const auto release_mm = parse_major_minor(release);
  const auto app_mm = parse_major_minor(app_release);
  // An unreadable app_release ends in the same error as an unreadable release in the document.
  if (!release_mm || !app_mm) return make_error("guide.json has a bad release");
  // Compared as number pairs, not as text: release 2.10 against app 2.9.4 is (2, 10) > (2, 9) and
  // refused, while release 2.9.7 passes because the patch part is ignored.
  if (*release_mm > *app_mm) return make_error("guide.json is for Vesk " + release + " (newer than this app)");

  const JsonTree::Node* chapters = doc.member(root, "chapters");
  if (!chapters || chapters->kind != Kind::Array || chapters->children.empty())
    return make_error("guide.json has no chapters");

  const JsonTree::Node* images = doc.member(root, "images");
  if (!images || images->kind != Kind::Object) return make_error("guide.json has no images list");
  // A repeated name counts once, with its last value, as a JSON object reader sees it.
  std::vector<std::pair<std::string, const JsonTree::Node*>> members;
  for (std::size_t i = 0; i < images->keys.size(); ++i) {
    const JsonTree::Node* value = &doc.at(images->children[i]);
    auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == images->keys[i]; });
    if (same != members.end()) {
      same->second = value;
    } else {
      members.emplace_back(images->keys[i], value);
    }
    // Counts distinct names: 400 pass and the 401st ends the loop, which also bounds the linear
    // search above.
    if (members.size() > kMaxGuidePictures) return make_error("guide.json lists too many images");
  }

  GuideEnvelope out{release, *version, {}};
  for (const auto& [path, digest] : members) {
    if (!is_guide_picture_path(path)) return make_error("guide.json: bad image path " + in_quotes(path));
    // The path has passed the character check by now, so it goes into the message without quoting.
    if (!is_lower_hex_digest(*digest)) return make_error("guide.json: bad SHA-256 for " + path);
    out.pictures.emplace_back(path, digest->text);
  }

  // Runs last because a figure may name any listed picture, so out.pictures must be complete.
  if (auto missing = collect_figure_sources(doc, *chapters, out.pictures))
    return make_error("guide.json: picture " + *missing + " is not in the images list");
  return out;
}

}  // namespace vesk
