/*
 * Checks how large answers reach the page outside the normal reply. An answer is put into a store,
 * which returns a path; the first request for that path takes the answer out, and later ones get
 * 404. The last test covers the JSON wrapper that carries such a finished text and its item count
 * until they are moved out.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/invoke.h"
#include "shell/bridge_answers.h"

namespace vesk {
namespace {

AnswerStore::Text bytes_of(std::string_view text) {
  AnswerStore::Text out(text.begin(), text.end());
  // The store takes its text with a closing NUL, which the response later leaves out.
  out.push_back(0);
  return out;
}

std::string body_of(const PageResponse& r) { return std::string(r.body.begin(), r.body.end()); }

std::string header(const PageResponse& r, const std::string& name) {
  for (const auto& [k, v] : r.headers)
    if (k == name) return v;
  // A marker instead of an empty string, so a missing header differs from one with an empty value.
  return "<none>";
}

TEST(AnswerStore, ServesEachAnswerOnceAsJsonAtAnUnguessablePath) {
  AnswerStore store;
  const std::string a = store.put(bytes_of(R"([{"id":2,"payee":"A \"B\""},{"id":1}])"));
  const std::string b = store.put(bytes_of("[]"));
  // rfind from position 0 is a test for "starts with".
  ASSERT_EQ(a.rfind(kAnswerPathPrefix, 0), 0u);
  const std::string id = a.substr(kAnswerPathPrefix.size());
  EXPECT_EQ(id.size(), 64u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);

  const PageResponse first = store.respond(a);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(body_of(first), R"([{"id":2,"payee":"A \"B\""},{"id":1}])");  // without the closing NUL
  EXPECT_EQ(header(first, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(header(first, "Cache-Control"), "no-store");

  const PageResponse again = store.respond(a);
  EXPECT_EQ(again.status, 404);
  EXPECT_EQ(body_of(again), "Not found");
  // Taking a, and asking for it twice, leaves b in place; only after this is the store empty.
  EXPECT_EQ(body_of(store.respond(b)), "[]");
  EXPECT_EQ(store.waiting(), 0u);
}

TEST(AnswerStore, RefusesEveryOtherPathAndKeepsTheAnswer) {
  AnswerStore store;
  const std::string path = store.put(bytes_of("[1]"));
  std::string near = path;
  // Swaps the last digit for another valid one: "a" becomes "b" and anything else becomes "a", so
  // the path keeps its form but always differs.
  near.back() = near.back() == 'a' ? 'b' : 'a';
  for (const std::string& other : {near, path.substr(0, path.size() - 1), path + "0", std::string(kAnswerPathPrefix),
                                   std::string("/index.html"), std::string()}) {
    EXPECT_EQ(store.respond(other).status, 404) << other;
  }
  // Failed requests must not use up the answer, which is still here after six misses.
  EXPECT_EQ(body_of(store.respond(path)), "[1]");
}

TEST(AnswerStore, NothingIsServedOnceThePageIsGone) {
  AnswerStore store;
  const std::string a = store.put(bytes_of("[1]"));
  const std::string b = store.put(bytes_of("[2]"));
  store.clear();
  EXPECT_EQ(store.respond(a).status, 404);
  EXPECT_EQ(store.respond(b).status, 404);
}

TEST(AnswerStore, KeepsOnlyTheNewestUnfetchedAnswers) {
  AnswerStore store;
  std::vector<std::string> paths;
  // The "<=" puts in one answer more than the limit, so exactly the oldest, "0", has to give way.
  for (std::size_t i = 0; i <= AnswerStore::kMaxWaiting; ++i) paths.push_back(store.put(bytes_of(std::to_string(i))));
  EXPECT_EQ(store.waiting(), AnswerStore::kMaxWaiting);
  EXPECT_EQ(store.respond(paths.front()).status, 404);
  EXPECT_EQ(body_of(store.respond(paths.back())), std::to_string(AnswerStore::kMaxWaiting));
}

TEST(WrittenAnswer, ItsTextAndItemCountMoveOutOnlyFromAWrittenAnswer) {
  Json written = written_answer(R"([{"id":1},{"id":2}])", 2);
  EXPECT_STREQ(written_answer_text(written), R"([{"id":1},{"id":2}])");
  const WrittenAnswer taken = take_written_answer(written);
  // The closing NUL belongs to the bytes moved out, ready for the store.
  EXPECT_EQ(std::string(taken.bytes.begin(), taken.bytes.end()), std::string(R"([{"id":1},{"id":2}])") + '\0');
  EXPECT_EQ(taken.items, 2u);
  // After the move the value no longer counts as a written answer.
  EXPECT_EQ(written_answer_text(written), nullptr);
  Json unknown = written_answer("[]");
  EXPECT_EQ(take_written_answer(unknown).items, kUnknownItems);

  // The right bytes are not enough: under subtype 7 they are left untouched, all three of them.
  Json other = Json::binary({'[', ']', 0}, 7);
  EXPECT_TRUE(take_written_answer(other).bytes.empty());
  EXPECT_EQ(other.get_binary().size(), 3u);
  Json text = "[]";
  EXPECT_TRUE(take_written_answer(text).bytes.empty());
  EXPECT_EQ(text, "[]");
}

}  // namespace
}  // namespace vesk
