// Page and stored JSON texts: the depth bound, and lone surrogates mended before parsing.
#include "common/json_read.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Each case sets a text against a limit. "[[1]]" reaches depth 2, so it passes with 2 and fails
// with 1, while "[][][][]" closes each bracket before the next and stays at 1.
TEST(JsonDepth, CountsNestingOutsideStringsOnly) {
  struct Case {
    std::string text;
    std::size_t max;
    bool within;
  } cases[] = {
      {"[[1]]", 2, true},
      {"[[1]]", 1, false},
      {R"({"a": {"b": []}})", 3, true},
      {R"({"a": {"b": []}})", 2, false},
      {R"(["[[[[", "\"[[[["])", 1, true},  // brackets inside strings, an escaped quote
      {R"(["\\", [[]]])", 3, true},         // an escaped backslash ends the string
      {R"(["\\", [[]]])", 2, false},
      {"[][][][]", 1, true},
      {std::string(100000, '['), kMaxJsonDepth, false},
      {"\"" + std::string(100000, '['), kMaxJsonDepth, true},  // an unclosed string
  };
  for (const auto& c : cases) EXPECT_EQ(json_depth_within(c.text, c.max), c.within) << c.text.substr(0, 40);
}

TEST(JsonDepth, ParseRefusesWhatIsTooDeep) {
  std::string ok;
  // Builds exactly kMaxJsonDepth nested arrays: the bound itself is still accepted, and the one
  // extra pair added below is refused.
  for (std::size_t i = 0; i < kMaxJsonDepth; ++i) ok += '[';
  ok += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parse_json_bounded<nlohmann::json>(ok).has_value());
  EXPECT_FALSE(parse_json_bounded<nlohmann::json>("[" + ok + "]").has_value());
  // Shallow enough but incomplete, so ordinary syntax errors also come back as an empty optional.
  EXPECT_FALSE(parse_json_bounded<nlohmann::json>("{").has_value());
}

TEST(MendJsonText, LoneSurrogatesBecomeTheReplacementCharacter) {
  struct Case {
    const char* text;
    const char* mended;
  } cases[] = {
      {R"(["a\ud800b"])", R"(["a\ufffdb"])"},
      {R"(["\udc00"])", R"(["\ufffd"])"},
      {R"(["\uD83D\uDE00"])", R"(["\uD83D\uDE00"])"},         // a pair stays
      {R"(["\ud83d\ud83d\ude00"])", R"(["\ufffd\ud83d\ude00"])"},  // a high one before a pair
      {R"(["\ude00\ud83d"])", R"(["\ufffd\ufffd"])"},
      {R"(["\\ud800"])", R"(["\\ud800"])"},                   // an escaped backslash, then text
      {R"(["\u0041\n"])", R"(["\u0041\n"])"},
      {"[\"a\xff\"]", "[\"a\xEF\xBF\xBD\"]"},                  // bytes that are not UTF-8
  };
  // Mending must leave text that parses as well as text that matches, since its purpose is to let
  // the parser accept it.
  for (const auto& c : cases) {
    EXPECT_EQ(mend_json_text(c.text), c.mended) << c.text;
    EXPECT_TRUE(parse_json_bounded<nlohmann::json>(mend_json_text(c.text)).has_value()) << c.text;
  }
  // After parsing, the escape has become the three UTF-8 bytes of U+FFFD, so later code never
  // meets half a surrogate pair.
  EXPECT_EQ(parse_json_bounded<nlohmann::json>(mend_json_text(R"({"p":"A\ud800"})"))->at("p"), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

using OJson = nlohmann::ordered_json;

// A restore's arguments: a pin, a records array of `n` elements of every kind, the payees after it.
std::string large_args(int n) {
  // The pin holds an escaped quote and a bracket, and blanks surround the "records" key, so a scan
  // that ignores strings or expects tight spacing would lose its place.
  std::string t = R"({"pin":"1\"[2",  "records" : [)";
  for (int i = 0; i < n; ++i) {
    // Nothing precedes element 0; elements 7, 14 and so on get a comma wrapped in white space, the
    // others a bare comma.
    if (i) t += i % 7 ? "," : " ,\n ";
    switch (i % 5) {
      case 0: t += R"({"id":)" + std::to_string(i) + R"(,"payee":"a,[b]\"c","amount":1.5,"nested":{"x":[1,{"y":null}]}})"; break;
      case 1: t += R"(["2024-06-15", 7, true, null])"; break;
      case 2: t += "\"text, with a comma\""; break;
      case 3: t += std::to_string(i); break;
      default: t += "{}"; break;
    }
  }
  return t + R"(], "payeesVouchers": {"savedPayees": ["x"], "list": [1, 2]}})";
}

TEST(ParseObjectInParts, TheSameValueAsAPlainParse) {
  const std::string text = large_args(40000);
  // The text must exceed 1 MiB to be worth splitting; the ten-element text in the next test is
  // declined.
  ASSERT_GT(text.size(), 1u << 20);
  const auto parts = parse_object_in_parts(text);
  ASSERT_TRUE(parts.has_value());
  // ordered_json keeps its members in a sequence, so this comparison also fails if the members
  // come back in another order.
  EXPECT_EQ(*parts, OJson::parse(text));
  EXPECT_EQ(parts->at("records").size(), 40000u);
}

TEST(ParseObjectInParts, LeavesWhatItCannotReadTheSameWayToAPlainParse) {
  const std::string big = large_args(40000);
  struct Case {
    const char* label;
    std::string text;
  } cases[] = {
      {"small", large_args(10)},
      {"not an object", "[" + big + "]"},
      {"cut off", big.substr(0, big.size() - 2)},
      {"a broken element", big.substr(0, big.size() / 2) + "},{\"x\":" + big.substr(big.size() / 2)},
      {"the same key again", big.substr(0, big.size() - 1) + R"(, "records": []})"},
      {"the same key spelt with an escape", big.substr(0, big.size() - 1) + R"(, "rec\u006frds": 5})"},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_object_in_parts(c.text).has_value()) << c.label;
}

}  // namespace
}  // namespace vesk
