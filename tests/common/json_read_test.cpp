// Page and stored JSON texts: the depth bound, and lone surrogates mended before parsing.
#include "common/json_read.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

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
  for (std::size_t i = 0; i < kMaxJsonDepth; ++i) ok += '[';
  ok += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parse_json_bounded<nlohmann::json>(ok).has_value());
  EXPECT_FALSE(parse_json_bounded<nlohmann::json>("[" + ok + "]").has_value());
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
  for (const auto& c : cases) {
    EXPECT_EQ(mend_json_text(c.text), c.mended) << c.text;
    EXPECT_TRUE(parse_json_bounded<nlohmann::json>(mend_json_text(c.text)).has_value()) << c.text;
  }
  EXPECT_EQ(parse_json_bounded<nlohmann::json>(mend_json_text(R"({"p":"A\ud800"})"))->at("p"), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vesk
