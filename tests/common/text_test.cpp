#include <gtest/gtest.h>

#include "common/text.h"

namespace vesk {
namespace {

TEST(TrimUnicode, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  name  ", "name"},
      {"\t\r\n name \x0b\x0c", "name"},
      {"\xC2\xA0name\xE3\x80\x80", "name"},           // no-break space, ideographic space
      {"\xE2\x80\x83name\xE2\x80\xA8", "name"},       // em space, line separator
      {"a  b", "a  b"},                                // inner white space stays
      {"   ", ""},
      {"", ""},
      {"\xE2\x80\x8Bname", "\xE2\x80\x8Bname"},       // zero-width space is not white space
      {"\xC3\xA9 ", "\xC3\xA9"},                       // non-ASCII letter before a blank
      {"\xFF ", "\xFF"},                               // invalid byte is kept
      {"\xE0\xB6\x85\xE0\xB7\x8F ", "\xE0\xB6\x85\xE0\xB7\x8F"},  // Sinhala text
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode(c.in), c.out) << c.in;
}

TEST(AsciiLower, FoldsOnlyAtoZ) {
  EXPECT_EQ(ascii_lower("Saved_PAYEES"), "saved_payees");
  EXPECT_EQ(ascii_lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");  // É stays
  EXPECT_TRUE(ascii_iequals("AXIX Bank", "axix bank"));
  EXPECT_FALSE(ascii_iequals("AXIX Bank", "axix bank "));
}

}  // namespace
}  // namespace vesk
