// The PIN commands through the dispatcher, as the page calls them.
#include <gtest/gtest.h>

#include "db/temp_db.h"
#include "support/call_command.h"

namespace vesk {
namespace {

using testing::answer_text;
using testing::call_command;

TEST(PinCommands, AnswersAsThePageReadsThem) {
  testing::RegisteredState s;
  EXPECT_EQ(answer_text(call_command("master_pin_status")),
            R"({"isSet":false,"needsUpgrade":false,"signedRecoveryAvailable":true,"lockedSeconds":0})");
  // The order of calls matters from here on: no PIN exists yet, and the next call stores the one
  // that the later lines use.
  EXPECT_EQ(answer_text(call_command("verify_master_pin", {{"pin", "123456"}})), "ERR_PIN_NOT_SET");
  EXPECT_EQ(answer_text(call_command("set_master_pin", {{"newPin", "123456"}})), "null") << "oldPin may be left out";
  // Once a PIN is set, a null oldPin is refused like a missing one. The next line shows that the
  // refused change left 123456 in force.
  EXPECT_EQ(answer_text(call_command("set_master_pin", {{"newPin", "654321"}, {"oldPin", nullptr}})), "ERR_OLD_PIN_REQUIRED");
  EXPECT_EQ(answer_text(call_command("verify_master_pin", {{"pin", "123456"}})), "null");
  EXPECT_EQ(answer_text(call_command("delete_cheques_by_range", {{"fromDate", "2024-01-01"}, {"toDate", "2024-12-31"}, {"pin", "123456"}})), "0");
  EXPECT_EQ(answer_text(call_command("delete_cheque_secure", {{"id", 5}, {"pin", "123456"}})), "ERR_CHEQUE_NOT_FOUND");
  EXPECT_EQ(answer_text(call_command("delete_saved_payee", {{"name", ""}, {"pin", "123456"}})), "null");
  // The same reset is sent twice: before a code is requested it fails for want of a request,
  // afterwards for its wrong response.
  EXPECT_EQ(answer_text(call_command("pin_recovery_reset", {{"responseCode", "AAAA"}, {"newPin", "111111"}})),
            "ERR_RECOVERY_NO_REQUEST");
  const auto code = call_command("pin_recovery_request_code");
  ASSERT_TRUE(code.ok()) << code.error();
  EXPECT_TRUE(code.value().is_string());
  // Asking again while a request is open gives the same code, so one already read out stays
  // usable.
  EXPECT_EQ(call_command("pin_recovery_request_code").value(), code.value());
  EXPECT_EQ(answer_text(call_command("pin_recovery_reset", {{"responseCode", "AAAA"}, {"newPin", "111111"}})),
            "ERR_RECOVERY_INVALID");
  // A string where a number belongs fails on the argument itself. rfind with position 0 matches
  // only at the start, so the rest of the message stays free.
  EXPECT_EQ(answer_text(call_command("delete_cheque_secure", {{"id", "5"}, {"pin", "123456"}})).rfind("invalid args `id`", 0), 0u);
}

}  // namespace
}  // namespace vesk
