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
      {"\xe2\x80\x83name\xe2\x80\xa8", "name"},  // em space, line separator
      {"\xe0\xb6\x85\xe0\xb7\x8f ", "\xe0\xb6\x85\xe0\xb7\x8f"},  // Sinhala text before a blank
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

TEST(AsciiLower, FoldsOnlyAtoZ) {
  EXPECT_EQ(ascii_lower("Saved_PAYEES"), "saved_payees");
  EXPECT_EQ(ascii_lower("\xc3\x89T\xc3\x89"), "\xc3\x89t\xc3\x89");  // the accented capital stays
  EXPECT_TRUE(ascii_iequals("AXIX Bank", "axix bank"));
  EXPECT_FALSE(ascii_iequals("AXIX Bank", "axix bank "));
}

}  // namespace
}  // namespace vesk
