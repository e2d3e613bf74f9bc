// Setting the PIN, its status, and the signed recovery, with a fixed clock and the test keys.
#include "pin/master_pin.h"

#include <gtest/gtest.h>

#include "db/settings_store.h"
#include "pin/pin_hash.h"
#include "pin/pin_test_support.h"

namespace vesk {
namespace {

using testing::env_at;

// The base of the test clock, 0x684EE180 in hex, which the request bytes below contain.
constexpr double kT0 = 1'750'000'000;

// Starts with no PIN and no recovery request, so a missing setting is a state of its own. Most
// helpers flatten a result to ok or its error text, and they take the time as seconds.
struct MasterPinTest : ::testing::Test {
  testing::RegisteredState s;
  AppState& app() { return *s.state; }
  std::optional<std::string> setting(const char* key) {
    return s.with_db([&](Db& db) { return read_setting(db, key); });
  }
  void put(const char* key, const std::string& value) {
    s.with_db([&](Db& db) { ASSERT_TRUE(upsert_setting(db, key, value).ok()); });
  }
  bool pin_is(const char* pin) {
    const auto phc = setting("master_pin_hash");
    return phc && verify_pin_hash(*phc, pin);
  }
  static std::string answer(const Result<void>& r) { return r ? "ok" : r.error(); }
  std::string set(const char* new_pin, std::optional<std::string> old_pin, double at = kT0) {
    return answer(set_master_pin(app(), new_pin, old_pin, env_at(at)));
  }
  std::string reset(const std::string& response, const char* new_pin, double at) {
    return answer(pin_recovery_reset(app(), response, new_pin, env_at(at)));
  }
  std::string request_code(double at) {
    auto code = pin_recovery_request_code(app(), env_at(at));
    EXPECT_TRUE(code.ok()) << code.error();
    return code ? code.value() : "";
  }
};

TEST_F(MasterPinTest, NewPinFormats) {
  // Five and nine digits are refused, and so are six characters that are not ASCII digits. The
  // good PIN stands last, because once it is set a new PIN needs the old one.
  const std::pair<const char*, const char*> cases[] = {
      {"12345", "ERR_PIN_FORMAT"}, {"123456789", "ERR_PIN_FORMAT"}, {"12a456", "ERR_PIN_FORMAT"},
      {"", "ERR_PIN_FORMAT"},      {"\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6", "ERR_PIN_FORMAT"},
      {" 123456 ", "ok"},
  };
  for (const auto& [pin, expected] : cases) EXPECT_EQ(set(pin, std::nullopt), expected) << pin;
  EXPECT_TRUE(pin_is("123456"));
}

TEST_F(MasterPinTest, ChangingThePinNeedsTheOldOneAndCountsItsFailures) {
  put("master_pin_legacy", "1");
  EXPECT_EQ(set("111111", std::string("wrong")), "ok") << "with no PIN set the old PIN is not looked at";
  EXPECT_EQ(set("222222", std::nullopt), "ERR_OLD_PIN_REQUIRED");
  // A blank old PIN counts as missing rather than wrong; the counter reads 1 after the next
  // attempt, so only the real mismatch was counted.
  EXPECT_EQ(set("222222", std::string("  ")), "ERR_OLD_PIN_REQUIRED");
  EXPECT_EQ(set("222222", std::string("333333")), "ERR_PIN_INVALID");
  EXPECT_EQ(setting("master_pin_fail_count"), "1");
  EXPECT_EQ(set("222222", std::string(" 111111 ")), "ok");
  EXPECT_TRUE(pin_is("222222"));
  EXPECT_EQ(setting("master_pin_fail_count"), "0");

  auto status = master_pin_status(app(), env_at(kT0));
  ASSERT_TRUE(status.ok());
  EXPECT_TRUE(status.value().is_set);
  EXPECT_FALSE(status.value().needs_upgrade) << "the legacy marker went with the first new PIN";
}

TEST_F(MasterPinTest, StatusReportsUpgradeAndLockAndClearsARunOutLock) {
  auto status = master_pin_status(app(), env_at(kT0));
  ASSERT_TRUE(status.ok());
  EXPECT_FALSE(status.value().is_set);
  EXPECT_TRUE(status.value().signed_recovery_available);

  put("master_pin_hash", testing::cheap_phc("123456"));
  put("master_pin_legacy", "1");
  { auto pin = app().lock_pin_state(); pin.value()->locked_until = static_cast<std::int64_t>(kT0) + 10'000; }
  // The lock in memory lies 10000 seconds ahead; the status call cuts it to 300 and writes the
  // shortened end to the settings.
  status = master_pin_status(app(), env_at(kT0));
  EXPECT_TRUE(status.value().needs_upgrade);
  EXPECT_EQ(status.value().locked_seconds, 300);
  EXPECT_EQ(setting("master_pin_locked_until"), std::to_string(static_cast<std::int64_t>(kT0) + 300));

  // One second past the shortened lock: the status call also clears the stored end.
  status = master_pin_status(app(), env_at(kT0 + 301));
  EXPECT_EQ(status.value().locked_seconds, 0);
  EXPECT_EQ(setting("master_pin_locked_until"), "0");

  put("master_pin_legacy", "yes");
  EXPECT_FALSE(master_pin_status(app(), env_at(kT0)).value().needs_upgrade);
  auto no_keys = env_at(kT0);
  no_keys.keys.clear();
  EXPECT_FALSE(master_pin_status(app(), no_keys).value().signed_recovery_available);
}

TEST_F(MasterPinTest, RequestCodeHasTheRequestBytesAndIsReusedForADay) {
  const std::string code = request_code(kT0);
  // 17 bytes + "test-installation" (17) = 34 bytes = 55 base32 characters, in groups of five.
  EXPECT_EQ(code.size(), 55u + 10u);
  // Six steps per group, five characters and a hyphen: 55 characters make 11 groups and 10
  // hyphens.
  for (std::size_t i = 5; i < code.size(); i += 6) EXPECT_EQ(code[i], '-') << code;
  std::string plain;
  for (char c : code) {
    if (c != '-') plain.push_back(c);
  }
  const auto bytes = base32_decode(plain);
  ASSERT_TRUE(bytes);
  const auto stored = json_or_none(*setting("pin_recovery_request"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->dump(), "{\"nonce\":\"" + (*stored)["nonce"].get<std::string>() + "\",\"ts\":1750000000}");
  EXPECT_EQ(*bytes, recovery_message("test-installation", *hex_decode((*stored)["nonce"].get<std::string>()),
                                     static_cast<std::int64_t>(kT0)));
  // A leading 01, then the time in eight bytes, highest first: 0x684EE180 is 1750000000. The
  // length 9 is given because the literal holds zero bytes, at which a plain C string would end.
  EXPECT_EQ(bytes->substr(0, 9), std::string("\x01\x00\x00\x00\x00\x68\x4e\xe1\x80", 9));

  EXPECT_EQ(request_code(kT0 + 60), code);
  EXPECT_EQ(request_code(kT0 + 86'400), code);
  const std::string later = request_code(kT0 + 86'401);
  EXPECT_NE(later, code);
  // A new nonce is drawn, not just a new time, so a response to the old code cannot fit the new
  // request.
  EXPECT_NE(json_or_none(*setting("pin_recovery_request"))->at("nonce"), (*stored)["nonce"]);
}

TEST_F(MasterPinTest, RequestCodeReplacesWhatCannotBeReused) {
  // Damaged in one way each: no JSON, a nonce of four bytes, a nonce that is not hex, a time 301
  // seconds ahead, a time stored as text.
  for (const std::string& bad : {
           std::string("not json"), std::string("{\"nonce\":\"00112233\",\"ts\":1750000000}"),  // short nonce
           std::string("{\"nonce\":\"zz112233445566zz\",\"ts\":1750000000}"),
           std::string("{\"nonce\":\"0011223344556677\",\"ts\":1750000301}"),  // too far ahead
           std::string("{\"nonce\":\"0011223344556677\",\"ts\":\"1750000000\"}"),
       }) {
    put("pin_recovery_request", bad);
    request_code(kT0);
    const auto stored = json_or_none(*setting("pin_recovery_request"));
    ASSERT_TRUE(stored) << bad;
    EXPECT_NE((*stored)["nonce"], "0011223344556677") << bad;
    EXPECT_EQ((*stored)["ts"], 1'750'000'000) << bad;
  }
  // The array form of a request is read too, and reused.
  put("pin_recovery_request", "[\"0011223344556677\", 1750000000]");
  request_code(kT0 + 5);
  // The text is unchanged, so a reused request is not rewritten in the object form.
  EXPECT_EQ(setting("pin_recovery_request"), "[\"0011223344556677\", 1750000000]");
}

TEST_F(MasterPinTest, AFailingRandomSourceIsAnAnswerNotACrash) {
  auto env = env_at(kT0);
  env.random = [](std::span<std::uint8_t>) -> Result<void> { return make_error("Resource temporarily unavailable"); };
  auto code = pin_recovery_request_code(app(), env);
  ASSERT_FALSE(code.ok());
  EXPECT_EQ(code.error(), "Resource temporarily unavailable");
  // Nothing is stored for a code that was never made.
  EXPECT_EQ(setting("pin_recovery_request"), std::nullopt);
  env.keys.clear();
  // The random source still fails here, so the missing keys are noticed before its failure can be
  // the answer.
  EXPECT_EQ(pin_recovery_request_code(app(), env).error(), "ERR_RECOVERY_NOT_CONFIGURED");
}

TEST_F(MasterPinTest, ASignedResponseSetsTheNewPinOnceAndClearsTheLock) {
  put("master_pin_hash", testing::cheap_phc("111111"));
  { auto pin = app().lock_pin_state(); pin.value()->locked_until = static_cast<std::int64_t>(kT0) + 200; pin.value()->fail_count = 0; }
  const std::string code = request_code(kT0);
  const std::string response = testing::sign_request_code(code, testing::test_recovery_key(2));
  // A 64-byte signature has 512 bits, and 103 base32 characters of 5 bits are the fewest that hold
  // them.
  ASSERT_EQ(response.size(), 103u);

  // Typed by hand: lower case, hyphens, blanks, line breaks.
  std::string typed;
  for (std::size_t i = 0; i < response.size(); ++i) {
    typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(response[i]))));
    // Every fifth character is followed by a break: a hyphen after i = 4, a blank after 9, a
    // hyphen after 14, a line break after 19, and so on.
    if (i % 5 == 4) typed += i % 20 == 19 ? "\r\n" : (i % 10 == 9 ? " " : "-");
  }
  // A bad new PIN must not use up the request: the same response works on the next line.
  EXPECT_EQ(reset(typed, "12345", kT0 + 10), "ERR_PIN_FORMAT");
  // The lock runs until kT0 + 200, so recovery works while it is in force.
  EXPECT_EQ(reset(typed, " 864208 ", kT0 + 10), "ok");
  EXPECT_TRUE(pin_is("864208"));
  EXPECT_EQ(setting("pin_recovery_request"), std::nullopt);
  EXPECT_EQ(setting("master_pin_locked_until"), "0");
  // The end of the lock is held both in the settings and in memory, and both must be cleared.
  EXPECT_EQ(app().lock_pin_state().value()->locked_until, 0);
  EXPECT_EQ(reset(response, "864208", kT0 + 11), "ERR_RECOVERY_NO_REQUEST");
}

TEST_F(MasterPinTest, ResponsesThatMustNotVerify) {
  const std::string code = request_code(kT0);
  const std::string good = testing::sign_request_code(code, testing::test_recovery_key(1));
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  // 103 characters carry 515 bits for 512: the lowest three bits of the last one are unused.
  std::string unused_bit = good;
  // Flipping the lowest bit changes only an unused one: the decoded 64 bytes would be the same,
  // yet the response is refused, so the last character has just one accepted value.
  unused_bit.back() = kAlphabet[kAlphabet.find(good.back()) ^ 1];
  std::string other_char = good;
  other_char[10] = other_char[10] == 'A' ? 'B' : 'A';
  // One fault per row. The row outside the alphabet keeps the length of 103, so length cannot be
  // the reason for its refusal.
  const struct {
    const char* what;
    std::string response;
  } cases[] = {
      {"another key", testing::sign_request_code(code, testing::fresh_key())},
      {"another context", testing::sign_request_code(code, testing::test_recovery_key(1), "VESK-PIN-RECOVERY-V2")},
      {"a changed character", other_char},
      {"unused bits set", unused_bit},
      {"too short", good.substr(0, 102)},
      {"too long", good + "AAAAAAAA"},
      {"outside the alphabet", good.substr(0, 100) + "189"},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(reset(c.response, "222222", kT0 + 1), "ERR_RECOVERY_INVALID") << c.what;
  // Failures are not counted and the request stays for the right answer.
  EXPECT_EQ(setting("master_pin_fail_count"), std::nullopt);
  EXPECT_EQ(reset(good + "=", "222222", kT0 + 2), "ok") << "anything but letters and digits is dropped";
}

TEST_F(MasterPinTest, ResetRefusals) {
  auto no_keys = env_at(kT0);
  no_keys.keys.clear();
  // No request is stored either, so the missing keys are judged first.
  EXPECT_EQ(answer(pin_recovery_reset(app(), "x", "123456", no_keys)), "ERR_RECOVERY_NOT_CONFIGURED");
  EXPECT_EQ(reset("x", "123456", kT0), "ERR_RECOVERY_NO_REQUEST");
  put("pin_recovery_request", "{\"nonce\":\"xyz\",\"ts\":1750000000}");
  EXPECT_EQ(reset("x", "123456", kT0), "ERR_RECOVERY_NO_REQUEST");

  const std::string code = request_code(kT0);
  const std::string response = testing::sign_request_code(code, testing::test_recovery_key(1));
  // The refusal also deletes the expired request, so the next try finds none.
  EXPECT_EQ(reset(response, "123456", kT0 + 86'401), "ERR_RECOVERY_EXPIRED");
  EXPECT_EQ(setting("pin_recovery_request"), std::nullopt);
  EXPECT_EQ(reset(response, "123456", kT0 + 86'402), "ERR_RECOVERY_NO_REQUEST");
}

TEST_F(MasterPinTest, AKeyThatIsNoCurvePointIsSkipped) {
  const std::string code = request_code(kT0);
  const auto key = testing::test_recovery_key(1);
  auto env = env_at(kT0 + 1);
  RecoveryKey not_a_point{};
  // As a key this encodes no curve point. It stands first in the list, so the test passes only if
  // the search goes on to the real key.
  not_a_point.fill(0xFF);
  RecoveryKey real{};
  std::copy(key.pk.begin(), key.pk.end(), real.begin());
  env.keys = {not_a_point, real};
  EXPECT_EQ(answer(pin_recovery_reset(app(), testing::sign_request_code(code, key), "123456", env)), "ok");
}

TEST_F(MasterPinTest, UnusableLocksAnswerTheirTexts) {
  app().pin_state.mark_unusable();
  EXPECT_EQ(set("123456", std::nullopt), "PIN state unavailable");
  EXPECT_EQ(answer(verify_master_pin(app(), "123456", env_at(kT0))), "PIN state unavailable");
  EXPECT_TRUE(pin_recovery_request_code(app(), env_at(kT0)).ok()) << "the request code takes only the db lock";
  app().db.mark_unusable();
  // Both are unusable now and the database is the one reported.
  EXPECT_EQ(master_pin_status(app(), env_at(kT0)).error(), "Database unavailable");
}

}  // namespace
}  // namespace vesk
