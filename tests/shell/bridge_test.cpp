/*
 * Checks both directions of the talk between the page and the shell. Inbound, read_bridge_message
 * compares a message's key with the expected one and yields a command, its arguments and an
 * optional number; parse_page_json turns the page's text into JSON before that. Outbound, the
 * shell builds script text for start-up, receipts and events, and JSON text for errors, and the
 * tests make sure that names and values in them stay literals. Most message tests draw a key and
 * use it on both sides, so that a refusal comes from the part under test.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/bridge.h"

namespace vesk {
namespace {

TEST(InvokeKey, FreshAndHexAtEveryDraw) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    std::string k = draw_invoke_key();
    EXPECT_EQ(k.size(), 64u);
    EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), std::string::npos);
    keys.insert(k);
  }
  // 64 hex digits carry 256 bits, so a repeat among eight draws points to a broken source and not
  // to chance.
  EXPECT_EQ(keys.size(), 8u);
}

TEST(BridgeMessage, OnlyTheRightKeyIsAccepted) {
  const std::string key = draw_invoke_key();
  std::string near = key;
  // Differs from the key in its last character only and is still valid hex, so a comparison of
  // just the beginning would accept it.
  near.back() = near.back() == 'a' ? 'b' : 'a';
  // The keys are missing, empty, wrong in one character, one character short, one too long, and
  // not a string. The last two messages are not objects at all, and looking for a key in them has
  // to end in a refusal and not in an exception.
  const nlohmann::json refused[] = {
      {{"command", "get_app_version"}},
      {{"key", ""}, {"command", "get_app_version"}},
      {{"key", near}, {"command", "get_app_version"}},
      {{"key", key.substr(0, 63)}, {"command", "get_app_version"}},
      {{"key", key + "0"}, {"command", "get_app_version"}},
      {{"key", 12}, {"command", "get_app_version"}},
      nlohmann::json::array({key, "get_app_version"}),
      "get_app_version",
  };
  for (const auto& m : refused) {
    auto r = read_bridge_message(m, key);
    ASSERT_FALSE(r) << m.dump();
  }
  EXPECT_EQ(read_bridge_message({{"key", near}, {"command", "x"}}, key).error(),
            "The invoke key of the message is missing or wrong");
  // The shell never runs without a key, but an empty one must not open the door either.
  EXPECT_FALSE(read_bridge_message({{"key", ""}, {"command", "x"}}, ""));

  auto ok = read_bridge_message({{"key", key}, {"command", "save_cheque"}, {"args", {{"payee", "A"}}}}, key);
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok.value().command, "save_cheque");
  EXPECT_EQ(ok.value().args, (nlohmann::json{{"payee", "A"}}));
  // Missing arguments become an empty object, so the code behind the bridge does not have to tell
  // null from no fields.
  EXPECT_EQ(read_bridge_message({{"key", key}, {"command", "x"}}, key).value().args, nlohmann::json::object());
}

TEST(BridgeMessage, CommandAndArgumentShapes) {
  const std::string key = draw_invoke_key();
  EXPECT_FALSE(read_bridge_message({{"key", key}}, key));
  EXPECT_FALSE(read_bridge_message({{"key", key}, {"command", ""}}, key));
  EXPECT_FALSE(read_bridge_message({{"key", key}, {"command", 3}}, key));
  // Two bare numbers in braces make a JSON array, which is refused as arguments. Null, in the next
  // check, counts as no arguments.
  EXPECT_FALSE(read_bridge_message({{"key", key}, {"command", "x"}, {"args", {1, 2}}}, key));
  EXPECT_TRUE(read_bridge_message({{"key", key}, {"command", "x"}, {"args", nullptr}}, key));
}

// The message text as the web view writes it: a lone surrogate of the page's strings is an escape.
TEST(BridgeMessage, LoneSurrogatesArriveAsTheReplacementCharacter) {
  const std::string key = draw_invoke_key();
  const std::string text = R"({"key":")" + key + R"(","command":"add_saved_payee","args":{"name":"Ac\udc00me"}})";
  auto ok = read_bridge_message(parse_page_json(text), key);
  ASSERT_TRUE(ok) << ok.error();
  // The three bytes are U+FFFD in UTF-8. Only the broken character is replaced; the letters around
  // it stay.
  EXPECT_EQ(ok.value().args["name"], "Ac\xEF\xBF\xBDme");
  // Nested too deep to use: refused like a text that is not JSON, not parsed.
  auto deep = read_bridge_message(
      parse_page_json(R"({"key":")" + key + R"(","command":"x","args":{"a":)" + std::string(100000, '[') + "}}"), key);
  EXPECT_EQ(deep.ok() ? "accepted" : deep.error(), "Invalid message to the program");
}

TEST(OwnPages, OurSchemeAndHostOnly) {
  // After the host the address either ends or goes on with a slash.
  for (const char* u : {"vesk://localhost/index.html", "vesk://localhost/", "vesk://localhost"})
    EXPECT_TRUE(is_own_page_uri(u)) << u;
  for (const char* u : {"vesk://localhost.evil.com/index.html", "vesk://localhost:81/", "vesk://other/",
                        "https://localhost/index.html", "http://ipc.localhost/", "about:blank", "file:///index.html",
                        "VESK://localhost/", ""})
    EXPECT_FALSE(is_own_page_uri(u)) << u;
}

TEST(InjectedScript, CallsThePageScriptWithTheKeyAsALiteral) {
  const std::string script = injected_script("abc\"def");
  // The tail has 14 characters: the opening bracket, ten for the quoted key with its escaped
  // quote, then the closing bracket, the semicolon and the newline. Without the escape the key
  // would end its own literal early.
  EXPECT_EQ(script.substr(script.size() - 14), "(\"abc\\\"def\");\n");
  EXPECT_NE(script.find("window.webkit.messageHandlers.vesk"), std::string::npos);
  EXPECT_NE(script.find("__VESK_IPC__"), std::string::npos);
}

TEST(BridgeMessage, TheCallsNumberIsKeptForTheReceipt) {
  const std::string key = draw_invoke_key();
  EXPECT_EQ(read_bridge_message({{"key", key}, {"id", 42}, {"command", "x"}}, key).value().id, 42);
  // A number sent as text is treated as absent; the message itself is still accepted.
  EXPECT_FALSE(read_bridge_message({{"key", key}, {"id", "42"}, {"command", "x"}}, key).value().id);
  EXPECT_FALSE(read_bridge_message({{"key", key}, {"command", "x"}}, key).value().id);
  // The test in front of the call makes the script do nothing on a page that has not defined the
  // function.
  EXPECT_EQ(receipt_script(42), "window.__VESK_ACK__ && window.__VESK_ACK__(42);");
}

TEST(ReplyErrorText, EveryTextCrossesACStringWhole) {
  using namespace std::string_literals;
  // The s suffix keeps the full length of a literal, while a string made from a plain pointer
  // would stop at the first NUL. In 7\08 the escape ends before the 8, which is no octal digit.
  for (const std::string& text : {"Command get_vouchers\0x not found"s, "This cheque number (7\08) has"s,
                                 "Invalid date: 12\03"s, "\0"s, "quote \" back\\slash \n line"s, "සිංහල தமிழ்"s, ""s}) {
    const std::string sent = reply_error_text(text);
    // What a C string carries: everything up to the first NUL.
    const std::string carried(sent.c_str());
    // They are equal only if the sent text holds no raw NUL. A NUL therefore travels as a JSON
    // escape and is back after parsing.
    EXPECT_EQ(carried, sent);
    EXPECT_EQ(nlohmann::json::parse(carried).get<std::string>(), text);
  }
}

TEST(EventScript, PayloadAndNameAreJsonLiterals) {
  EXPECT_EQ(event_script("tray-check-update", "check"), "window.__VESK_EMIT__ && window.__VESK_EMIT__(\"tray-check-update\", \"check\");");
  // The name tries to close the call and start one of its own; with its quote escaped it stays a
  // single literal.
  const std::string hostile = event_script("x\");alert(1);//", {{"a", "</script>\"'"}});
  EXPECT_EQ(hostile,
            "window.__VESK_EMIT__ && window.__VESK_EMIT__(\"x\\\");alert(1);//\", {\"a\":\"</script>\\\"'\"});");
  // Invalid UTF-8 in a payload is replaced, never thrown on.
  EXPECT_NO_THROW(event_script("e", std::string("\xff\xfe")));
}

}  // namespace
}  // namespace vesk
