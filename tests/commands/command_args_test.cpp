/*
 * Checks how CommandArgs::read matches a JSON value against a table of ArgDef entries, and the
 * exact error text a caller gets back on a mismatch. A case table tries a single key `k` with one
 * kind at a time. The tests after it cover which of several errors is reported, how accepted
 * values are read back, and arguments that are not an object. The wording is compared in full, so
 * a change to any of these messages has to be made here too.
 */
#include "commands/command_args.h"

#include <gtest/gtest.h>

#include <array>

namespace vesk {
namespace {

TEST(CommandArgs, ErrorTextsNameKeyCommandAndDetail) {
  using K = ArgKind;
  struct Case {
    ArgKind kind;
    const char* args;   // JSON
    const char* error;  // empty: accepted
  };
  // Null is a value of the wrong type for Text, not a missing key, while JsonValue takes null but
  // still needs the key to be there. Keys match by case, so `K` does not supply `k`. The Integer
  // rows sit at the 64-bit edge: -9223372036854775808 is the smallest value that fits, and
  // 9223372036854775808 is one past the largest, so it is reported as an invalid value rather than
  // an invalid type.
  const Case cases[] = {
      {K::Text, R"({})", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {K::Text, R"({"k":3})", "invalid args `k` for command `cmd`: invalid type: integer `3`, expected a string"},
      {K::Text, R"({"k":null})", "invalid args `k` for command `cmd`: invalid type: null, expected a string"},
      {K::Text, R"({"K":"v"})", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {K::Text, R"({"k":""})", ""},
      {K::OptText, R"({})", ""},
      {K::OptText, R"({"k":null})", ""},
      {K::OptText, R"({"k":true})",
       "invalid args `k` for command `cmd`: invalid type: boolean `true`, expected a string or null"},
      {K::Integer, R"({"k":3})", ""},
      {K::Integer, R"({"k":-9223372036854775808})", ""},
      {K::Integer, R"({"k":3.5})",
       "invalid args `k` for command `cmd`: invalid type: floating point `3.5`, expected a 64-bit integer"},
      {K::Integer, R"({"k":9223372036854775808})",
       "invalid args `k` for command `cmd`: invalid value: integer `9223372036854775808`, expected a 64-bit integer"},
      {K::Integer, R"({"k":"3"})",
       "invalid args `k` for command `cmd`: invalid type: string \"3\", expected a 64-bit integer"},
      {K::Number, R"({"k":3})", ""},
      {K::Number, R"({"k":"1.5"})",
       "invalid args `k` for command `cmd`: invalid type: string \"1.5\", expected a number"},
      {K::Boolean, R"({"k":0})", "invalid args `k` for command `cmd`: invalid type: integer `0`, expected a boolean"},
      {K::JsonValue, R"({"k":null})", ""},
      {K::JsonValue, R"({})", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {K::JsonList, R"({"k":[1,"a"]})", ""},
      {K::JsonList, R"({"k":{}})", "invalid args `k` for command `cmd`: invalid type: map, expected a sequence"},
      {K::OptTextList, R"({"k":["a","b"]})", ""},
      {K::OptTextList, R"({"k":null})", ""},
      {K::OptTextList, R"({"k":["a",2]})",
       "invalid args `k` for command `cmd`: invalid type: integer `2`, expected a string"},
      {K::OptTextList, R"({"k":"a"})",
       "invalid args `k` for command `cmd`: invalid type: string \"a\", expected a sequence of strings or null"},
      {K::OptObject, R"({"k":{}})", ""},
      {K::OptObject, R"({"k":[]})",
       "invalid args `k` for command `cmd`: invalid type: sequence, expected a map or null"},
  };
  for (const auto& c : cases) {
    const std::array<ArgDef, 1> defs{{{"k", c.kind}}};
    auto read = CommandArgs::read("cmd", defs, Json::parse(c.args));
    if (*c.error == '\0') {
      EXPECT_TRUE(read.ok()) << c.args << ": " << (read.ok() ? "" : read.error());
    } else {
      // ASSERT ends the whole test at the first wrongly accepted case, because there is no error
      // text to compare after that.
      ASSERT_FALSE(read.ok()) << c.args;
      EXPECT_EQ(read.error(), c.error) << c.args;
    }
  }
}

TEST(CommandArgs, FirstFailingArgumentInTableOrderIsTheAnswer) {
  const std::array<ArgDef, 3> defs{{{"a", ArgKind::Text}, {"b", ArgKind::Integer}, {"c", ArgKind::Boolean}}};
  // All three arguments are bad here: `a` is missing, `b` is a string and `c` is an integer. Only
  // the first entry of the table is reported.
  auto read = CommandArgs::read("cmd", defs, Json::parse(R"({"c":1,"b":"x"})"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "invalid args `a` for command `cmd`: command cmd missing required key a");
  // With `a` present, even as an empty string, the check moves on to `b`. In the JSON text `c`
  // comes before `b`, which shows that the table sets the order.
  read = CommandArgs::read("cmd", defs, Json::parse(R"({"a":"","c":1,"b":"x"})"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "invalid args `b` for command `cmd`: invalid type: string \"x\", expected a 64-bit integer");
}

TEST(CommandArgs, ValuesReadBackByKindAndExtraKeysAreIgnored) {
  const std::array<ArgDef, 5> defs{{{"t", ArgKind::Text},
                                     {"o", ArgKind::OptText},
                                     {"i", ArgKind::Integer},
                                     {"n", ArgKind::Number},
                                     {"l", ArgKind::OptTextList}}};
  // `o` is left out to read back as nullopt, `n` is written as the integer 2 but reads back as the
  // double 2.0, and the spaces around x must survive.
  auto read = CommandArgs::read("cmd", defs, Json::parse(R"({"t":" x ","i":42,"n":2,"l":["p"],"extra":1})"));
  ASSERT_TRUE(read.ok());
  const CommandArgs& a = read.value();
  EXPECT_EQ(a.text("t"), " x ");
  EXPECT_EQ(a.opt_text("o"), std::nullopt);
  EXPECT_EQ(a.integer("i"), 42);
  EXPECT_DOUBLE_EQ(a.number("n"), 2.0);
  EXPECT_EQ(a.opt_text_list("l"), std::vector<std::string>{"p"});
  // Reading a key by another kind than its definition throws, and so does reading a key that the
  // table does not define, even though `extra` was in the JSON.
  EXPECT_THROW(a.integer("t"), std::logic_error);
  EXPECT_THROW(a.text("extra"), std::logic_error);
}

// An array is treated like an object without keys, so the answer is the usual missing-key text and
// not an error about the argument value as a whole.
TEST(CommandArgs, ArgumentsThatAreNotAnObjectHaveNoKeys) {
  const std::array<ArgDef, 1> defs{{{"k", ArgKind::Text}}};
  auto read = CommandArgs::read("cmd", defs, Json::parse("[\"v\"]"));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "invalid args `k` for command `cmd`: command cmd missing required key k");
}

}  // namespace
}  // namespace vesk
