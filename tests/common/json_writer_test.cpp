// The writer's text against nlohmann's dump() of the same values with the bridge's settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_writer.h"

namespace vesk {
namespace {

std::string dumped(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string written_string(const std::string& s) {
  JsonWriter w;
  w.raw('[');  // text already written stays as it was
  w.string(s);
  return std::string(w.text());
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

// Plain runs are checked a word at a time, with a last word that may overlap: every length
// around the word size, with one byte that is not plain at every place.
TEST(JsonWriter, AByteToEscapeOrCheckIsFoundAtEveryPlaceOfEveryLength) {
  const std::vector<std::string> odd = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f", "\x7f", "\xC3\xA9", "\xFF",
                                        "\xE0\xA4"};
  size_t checked = 0;
  for (size_t n = 0; n <= 26; ++n) {
    const std::string plain = std::string("Payee 0123456789 Bank/Z~ AB").substr(0, n);
    EXPECT_EQ(written_string(plain), "[" + dumped(plain)) << n;
    for (size_t at = 0; at <= n; ++at)
      for (const auto& o : odd) {
        const std::string s = plain.substr(0, at) + o + plain.substr(at);
        EXPECT_EQ(written_string(s), "[" + dumped(s)) << testing::PrintToString(s);
        ++checked;
      }
  }
  EXPECT_EQ(checked, 9u * (27 * 28 / 2));
}

// A long list's block moves from the heap to pages of its own and then grows by remapping;
// its text must come through every step whole.
TEST(JsonWriter, ATextOfManyMegabytesStaysWholeAsItsBlockGrows) {
  nlohmann::json list = nlohmann::json::array();
  JsonWriter w;
  w.raw('[');
  for (int i = 0; i < 300'000; ++i) {
    const std::string s = "row " + std::to_string(i) + (i % 7 == 0 ? " \"q\"\t" : " plain text");
    list.push_back(s);
    if (i > 0) w.raw(',');
    w.string(s);
  }
  w.raw(']');
  const std::string expected = dumped(list);
  ASSERT_GT(expected.size(), size_t{4} << 20);
  EXPECT_TRUE(w.text() == expected);
  JsonText moved = w.take();
  JsonText again = std::move(moved);
  EXPECT_TRUE(again.view() == expected);
  EXPECT_EQ(moved.size(), 0u);
  EXPECT_EQ(w.text(), "");
}

TEST(JsonWriter, NumbersAndLiteralsMatchDump) {
  const std::vector<double> reals = {0.0,     -0.0,   0.01,    0.1,     1500.5,   100.0,    1e15,     1e16,
                                     1e21,    1e-4,   1e-5,    1e-7,    -2.5e-300, 1e308,   123456789012.34,
                                     5e-324,  0.3,    2.0 / 3, 99999999999999.99,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
  for (double d : reals) {
    JsonWriter w;
    w.real(d);
    EXPECT_EQ(w.text(), dumped(d)) << d;
  }
  const std::vector<std::int64_t> ints = {0, 1, -1, 42, 1'000'000, std::numeric_limits<std::int64_t>::max(),
                                          std::numeric_limits<std::int64_t>::min()};
  for (auto i : ints) {
    JsonWriter w;
    w.integer(i);
    EXPECT_EQ(w.text(), dumped(i)) << i;
  }
  JsonWriter w;
  w.boolean(true);
  w.boolean(false);
  w.null();
  EXPECT_EQ(w.take().view(), dumped(true) + dumped(false) + dumped(nullptr));
  EXPECT_EQ(w.text(), "");
}

// Amounts take a shorter path than other doubles; its text must be dump()'s for every cent.
TEST(JsonWriter, AmountsMatchDumpForEveryCentAndAroundTheFastPathsEdges) {
  std::string ours, theirs;
  const auto check = [&](double d) {
    JsonWriter w;
    w.real(d);
    ours = w.text();
    theirs = dumped(d);
    return ours == theirs;
  };
  size_t failures = 0;
  const auto expect = [&](double d) {
    if (!check(d) && ++failures <= 10) ADD_FAILURE() << std::setprecision(17) << d << ": " << ours << " vs " << theirs;
  };
  for (std::int64_t c = 0; c <= 10'000'000; ++c) expect(static_cast<double>(c) / 100);  // to 100,000.00
  // Sums up to and past 1e9 in strides, each with its neighbours one cent and one ulp away.
  for (std::int64_t c = 10'000'000; c <= 100'010'000'000; c += 999'983) {
    const double d = static_cast<double>(c) / 100;
    for (double v : {d, d - 0.01, d + 0.01, std::nextafter(d, 0.0), std::nextafter(d, 1e300), -d}) expect(v);
  }
  for (double v : {999'999'999.99, 1e9, 1e9 + 0.01, 1e9 - 0.01, 0.001, 0.005, 0.015, 0.1 + 0.2, 1234.567,
                   1.0 / 3, 4.35, 0.07, 1e-2, 2.675, 1e16 / 3, 9007199254740993.0, -0.01, -1500.5})
    expect(v);
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace vesk
