// The writer's text against nlohmann's dump() of the same values with the bridge's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_writer.h"

namespace vesk {
namespace {

std::string dumped(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string written_string(const std::string& s) {
  std::string out = "[";  // text already in the buffer stays as it was
  JsonWriter(out).string(s);
  return out;
}

TEST(JsonWriter, StringsMatchDumpByteForByte) {
  std::string controls;
  for (int c = 0; c < 0x20; ++c) controls.push_back(static_cast<char>(c));
  const std::vector<std::string> cases = {
      "",
      "Sam Perera",
      "say \"hi\" \\ back\\",
      controls,
      std::string("nul\0inside", 10),
      "\x7f del stays",
      "Ünïcödé \u0DC1\u0DCA\u200D \xF0\x9F\x92\xB0 end",
      // Bad UTF-8, each replaced as dump() replaces it.
      "lone \x80 continuation",
      "cut at end \xE0\xA4",
      "cut \xE0\xA4 then ascii",
      "cut \xF0\x9F\x92",
      "overlong \xC0\x80 and \xE0\x80\x80",
      "surrogate \xED\xA0\x80",
      "past max \xF4\x90\x80\x80",
      "\xF5\xFF\xFE",
      "good \xC3\xA9 bad \xC3 good \xC3\xA9",
      "\"quote\" then bad \xFF\n",
  };
  for (const auto& s : cases) EXPECT_EQ(written_string(s), "[" + dumped(s)) << testing::PrintToString(s);
}

TEST(JsonWriter, NumbersAndLiteralsMatchDump) {
  const std::vector<double> reals = {0.0,     -0.0,   0.01,    0.1,     1500.5,   100.0,    1e15,     1e16,
                                     1e21,    1e-4,   1e-5,    1e-7,    -2.5e-300, 1e308,   123456789012.34,
                                     5e-324,  0.3,    2.0 / 3, 99999999999999.99,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
  for (double d : reals) {
    std::string out;
    JsonWriter(out).real(d);
    EXPECT_EQ(out, dumped(d)) << d;
  }
  const std::vector<std::int64_t> ints = {0, 1, -1, 42, 1'000'000, std::numeric_limits<std::int64_t>::max(),
                                          std::numeric_limits<std::int64_t>::min()};
  for (auto i : ints) {
    std::string out;
    JsonWriter(out).integer(i);
    EXPECT_EQ(out, dumped(i)) << i;
  }
  std::string out;
  JsonWriter w(out);
  w.boolean(true);
  w.boolean(false);
  w.null();
  EXPECT_EQ(out, dumped(true) + dumped(false) + dumped(nullptr));
}

}  // namespace
}  // namespace vesk
