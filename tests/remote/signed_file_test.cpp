/*
 * Checks signature verification without any network, from the general check with an explicit key
 * up to the wrappers that know the profile kinds. A table starts from one good signature and
 * alters a single input per row, so the expected text shows which step refused it. The later tests
 * cover the order of the checks, the strict match on the kind and the URL built for it.
 */
#include "remote/signed_file.h"

#include <gtest/gtest.h>

#include <cctype>

#include "common/codec.h"
#include "config/trust_anchors.h"
#include "remote/remote_profiles.h"
#include "support/test_signing.h"

namespace vesk {
namespace {

const std::string kBody = "{\"version\":3,\"banks\":[]}";

std::string upper(std::string s) {
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Valid base64 of a chosen length, so that the decoded size is the fault. 64 and 65 bytes both
// encode to 88 characters; the length of the text alone cannot tell them apart.
std::string sig_with_bytes(std::size_t n) { return base64_encode(std::string(n, '\x11')); }

TEST(VerifySignedFile, EachFaultGivesItsText) {
  const auto key = test::test_key("profiles_test.key");
  const std::string pk = key.public_hex();
  const std::string ctx = profiles_context();
  const std::string good = test::sign_document(key, ctx, "banks", kBody);
  // 64 bytes encode to 86 characters and two "=" signs; without those the text is refused as
  // malformed.
  std::string unpadded = good;
  while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
  // S replaced by all ones: far above the group order, so not a canonical scalar.
  auto raw = *base64_decode(good);
  // Bytes 32 to 63 hold S. The first half stays genuine and the length stays 64, so the text
  // decodes well and fails in verification, not as malformed.
  for (std::size_t i = 32; i < 64; ++i) raw[i] = '\xff';
  const std::string non_canonical_s = base64_encode(raw);

  struct Case {
    const char* what;
    std::string key, name, body, sig;
    const char* error;  // null: verifies
  };
  // Three texts separate the stages: a key that is not 32 bytes of hex counts as missing, 32 bytes
  // that are no curve point make a bad key, and a well-formed signature that does not match is
  // invalid. White space around the signature is tolerated, but a line feed added to the body
  // breaks it, since the body is signed byte for byte.
  const Case cases[] = {
      {"as signed", pk, "banks", kBody, good, nullptr},
      {"trailing line feed", pk, "banks", kBody, good + "\n", nullptr},
      {"surrounded by blanks", pk, "banks", kBody, "  " + good + " \r\n", nullptr},
      {"upper-case key hex", upper(pk), "banks", kBody, good, nullptr},
      {"key not hex", "zz" + pk.substr(2), "banks", kBody, good, "no profiles public key"},
      {"key of 31 bytes", pk.substr(0, 62), "banks", kBody, good, "no profiles public key"},
      {"key not a curve point", std::string(64, 'f'), "banks", kBody, good, "bad profiles public key"},
      {"no padding", pk, "banks", kBody, unpadded, "signature missing or malformed"},
      {"63 bytes", pk, "banks", kBody, sig_with_bytes(63), "signature missing or malformed"},
      {"65 bytes", pk, "banks", kBody, sig_with_bytes(65), "signature missing or malformed"},
      {"not base64", pk, "banks", kBody, "%%%" + good.substr(3), "signature missing or malformed"},
      {"empty", pk, "banks", kBody, "", "signature missing or malformed"},
      {"wrong name line", pk, "printers", kBody, good, "invalid signature"},
      {"one byte changed", pk, "banks", "{\"version\":4,\"banks\":[]}", good, "invalid signature"},
      {"trailing line feed on the body", pk, "banks", kBody + "\n", good, "invalid signature"},
      {"another key", test::stranger_key().public_hex(), "banks", kBody, good, "invalid signature"},
      {"S not canonical", pk, "banks", kBody, non_canonical_s, "invalid signature"},
  };
  for (const Case& c : cases) {
    auto r = verify_signed_file(c.key, ctx, c.name, c.body, c.sig);
    // Needed before the comparison below, because error is null in the rows that must verify.
    if (c.error) {
      ASSERT_FALSE(r) << c.what;
      EXPECT_EQ(r.error(), c.error) << c.what;
    } else {
      EXPECT_TRUE(r) << c.what << ": " << r.error();
    }
  }
  // The key check comes first: a bad key is reported even with a malformed signature.
  EXPECT_EQ(verify_signed_file("", ctx, "banks", kBody, "").error(), "no profiles public key");
  // The context is part of the message.
  EXPECT_EQ(verify_signed_file(pk, guide_context(), "banks", kBody, good).error(), "invalid signature");
}

TEST(VerifyProfiles, KindIsCheckedFirstAndExactly) {
  const auto key = test::test_key("profiles_test.key");
  const std::string sig = test::sign_document(key, profiles_context(), "printers", kBody);
  // No key is passed here, so this holds only while the configured profiles key is the public half
  // of this test key.
  EXPECT_TRUE(verify_profiles("printers", kBody, sig));
  EXPECT_EQ(verify_profiles("banks", kBody, sig).error(), "invalid signature");
  // The empty signature would be a fault too; getting the text about the kind proves that the kind
  // is looked at first.
  EXPECT_EQ(verify_profiles("Printers", kBody, "").error(), "unknown profile kind");

  EXPECT_TRUE(verify_remote_profiles("printers", kBody, sig + "\n"));
  EXPECT_FALSE(verify_remote_profiles("Printers", kBody, sig));
  EXPECT_FALSE(verify_remote_profiles("printers", kBody, ""));
  EXPECT_FALSE(verify_remote_profiles("printers", kBody + " ", sig));
}

TEST(ProfileUrl, OnlyTheTwoKinds) {
  EXPECT_EQ(profile_url("banks"), "https://" + vendor_host() + "/bank-profiles.json");
  EXPECT_EQ(profile_url("printers"), "https://" + vendor_host() + "/printer-profiles.json");
  // No URL for an unknown kind: the match is case-sensitive, and a name used elsewhere, such as
  // "guide", gets none either.
  EXPECT_EQ(profile_url("Banks"), std::nullopt);
  EXPECT_EQ(profile_url("guide"), std::nullopt);
}

}  // namespace
}  // namespace vesk
