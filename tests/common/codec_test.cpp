/*
 * Checks the hex, Base64 and Base32 codecs against fixed pairs of bytes and text in both
 * directions, then against malformed input. A decoder reports a refusal as std::nullopt, which
 * stays distinct from the empty string that empty input decodes to.
 */
#include "common/codec.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(Hex, RoundTripAndRejects) {
  // The length is given because the first byte is NUL, where a plain C string would end.
  const std::string bytes("\x00\x01\x7f\x80\xfe\xff", 6);
  EXPECT_EQ(hex_encode(bytes), "00017f80feff");
  EXPECT_EQ(hex_decode("00017F80FEff"), bytes);
  EXPECT_EQ(hex_decode(""), "");
  // "12 3" has an even length, so it is the blank itself that must be refused.
  for (const char* bad : {"0", "0g", "zz", "12 3"}) EXPECT_EQ(hex_decode(bad), std::nullopt) << bad;
}

TEST(Base64, KnownAnswersOfRfc4648) {
  struct Case {
    const char* bytes;
    const char* padded;
    const char* unpadded;
  };
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(c.bytes), c.padded);
    EXPECT_EQ(base64_encode(c.bytes, Base64Padding::Without), c.unpadded);
    EXPECT_EQ(base64_decode(c.padded), c.bytes);
    EXPECT_EQ(base64_decode(c.unpadded, Base64Padding::Without), c.bytes);
  }
  // The bits 11111011 11111111 split into 62, 63 and 60, so this short input reaches both '+' and
  // '/'.
  EXPECT_EQ(base64_encode(std::string("\xfb\xff", 2)), "+/8=");
}

TEST(Base64, RejectsWhatIsNotStandardBase64) {
  // The default mode demands full padding, refuses the URL-safe '-' and '_', and does not skip a
  // trailing newline.
  for (const char* bad : {"Zg", "Zg=", "Z", "Zm9v!", "-_8=", "Zm9v\n"}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
  // The unpadded mode refuses padding instead of ignoring it.
  EXPECT_EQ(base64_decode("Zg==", Base64Padding::Without), std::nullopt);
}

TEST(Base32, KnownAnswersOfRfc4648WithoutPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"f", "MY"},          {"fo", "MZXQ"},         {"foo", "MZXW6"},
      {"foob", "MZXW6YQ"}, {"fooba", "MZXW6YTB"}, {"foobar", "MZXW6YTBOI"},
  };
  for (const auto& [bytes, code] : cases) {
    const std::string_view b(bytes);
    EXPECT_EQ(base32_encode({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}), code);
    EXPECT_EQ(base32_decode(code), bytes) << code;
  }
}

TEST(Base32, RefusesWhatAStrictDecoderMust) {
  for (const char* bad : {
           "M",          // a length unpadded base32 cannot have
           "MZX",        // likewise
           "MZXW6Y",     // likewise
           "MZ",         // "f" is MY: Z leaves a unused bit set
           "MZXW6YR",    // the last character's unused bits are not zero
           "my",         // lower case is for the caller to fold
           "MY==",       // no padding
           "M1",         // outside the alphabet
           "MZXW 6",
       }) {
    EXPECT_EQ(base32_decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace vesk
