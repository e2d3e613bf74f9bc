#include <gtest/gtest.h>

#include "common/text.h"

namespace vesk {
namespace {

TEST(TrimUnicode, RemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  1234  ", "1234"},
      {"\t\r\n x \n", "x"},
      {"\xc2\xa0" "Alpha\xe3\x80\x80", "Alpha"},  // no-break space, ideographic space
      {"\xe2\x80\x8b" "a", "\xe2\x80\x8b" "a"},    // zero-width space is not white space
      {"a b", "a b"},
      {"   ", ""},
      {"\xff ", "\xff"},  // a stray byte stops the trim
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode(c.in), c.out) << c.in;
}

TEST(Utf8Lossy, ReplacesEachIllFormedPartOnce) {
  EXPECT_EQ(utf8_lossy("plain"), "plain");
  EXPECT_EQ(utf8_lossy("\xc3\xa9"), "\xc3\xa9");
  EXPECT_EQ(utf8_lossy("a\xff" "b"), "a\xef\xbf\xbd" "b");
  // A truncated three-byte sequence is one replacement, not two.
  EXPECT_EQ(utf8_lossy("\xe0\xb7" "x"), "\xef\xbf\xbd" "x");
  // Surrogates and overlong forms are not characters.
  EXPECT_EQ(utf8_lossy("\xed\xa0\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(utf8_lossy("\xc0\xaf"), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace vesk
