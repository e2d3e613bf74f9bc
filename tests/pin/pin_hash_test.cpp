/*
 * Checks how a PIN becomes a stored hash and which PINs have an acceptable form. Hashes made by
 * hash_pin are verified with the argon2 library itself, so the text must be readable outside the
 * program's own code. The format rule is tested apart from hashing, because hash_pin also accepts
 * text that breaks it.
 */
#include "pin/pin_hash.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(HashPin, MakesArgon2idPhcTextThatVerifies) {
  auto first = hash_pin("123456");
  ASSERT_TRUE(first.ok()) << first.error();
  const std::string& phc = first.value();
  // The prefix takes 31 characters, the salt 22, a '$' one and the hash 43, which makes 97. So the
  // salt starts at 31, the separator is at 53 and the hash at 54.
  EXPECT_EQ(phc.size(), 97u);
  EXPECT_EQ(phc.rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << phc;
  // Salt (22) and hash (43) in unpadded standard Base64.
  const std::string salt = phc.substr(31, 22), hash = phc.substr(54);
  EXPECT_EQ(phc[53], '$');
  EXPECT_EQ(hash.size(), 43u);
  for (const std::string& field : {salt, hash}) {
    EXPECT_EQ(field.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
              std::string::npos)
        << field;
  }

  EXPECT_EQ(argon2id_verify(phc.c_str(), "123456", 6), ARGON2_OK);
  EXPECT_NE(argon2id_verify(phc.c_str(), "123457", 6), ARGON2_OK);

  auto second = hash_pin("123456");
  ASSERT_TRUE(second.ok());
  EXPECT_NE(second.value(), phc) << "a fresh salt each time";
}

TEST(HashPin, HashesTheBytesAsGiven) {
  auto padded = hash_pin(" 1234 ");
  ASSERT_TRUE(padded.ok());
  EXPECT_EQ(argon2id_verify(padded.value().c_str(), " 1234 ", 6), ARGON2_OK);
  // hash_pin does not trim, so a caller that wants outer spaces ignored must remove them before
  // hashing.
  EXPECT_NE(argon2id_verify(padded.value().c_str(), "1234", 4), ARGON2_OK);
}

TEST(PinFormat, SixToEightAsciiDigits) {
  struct Case {
    const char* pin;
    bool valid;
  } cases[] = {
      {"12345", false},
      {"123456", true},
      {"1234567", true},
      {"12345678", true},
      {"123456789", false},
      {" 123456", false},
      {"123456 ", false},
      {"12a456", false},
      {"", false},
      // Six Arabic-Indic digits: twelve bytes, none of them ASCII.
      {"\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4\xd9\xa5\xd9\xa6", false},
      // Three of them: six bytes, still not ASCII digits.
      {"\xd9\xa1\xd9\xa2\xd9\xa3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_pin_format(c.pin), c.valid) << "'" << c.pin << "'";
}

}  // namespace
}  // namespace vesk
