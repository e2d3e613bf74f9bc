/*
 * Checks the command table and drives commands through invoke_handler, from JSON arguments to the
 * callback that receives the CommandResult. Inline commands must answer before the call returns.
 * Task commands answer through the poster that FakeMainLoop installs, so their callbacks run on
 * the test's own thread, inside run_until. RegisteredState supplies a database where a command
 * body needs one, and Answer records both the result and how often the callback ran, so a lost or
 * doubled answer shows up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/invoke.h"
#include "db/temp_db.h"
#include "shell/bridge.h"

namespace vesk {
namespace {

using testing::RegisteredState;

// Stands in for the main loop: tasks post their answers here, the test drains them.
class FakeMainLoop {
 public:
  // The posted lambda holds `this`, so the poster must not outlive this object; the destructor
  // clears it. The poster is shared by the whole process, so only one FakeMainLoop can be in
  // effect at a time.
  FakeMainLoop() {
    set_main_poster([this](std::function<void()> job) {
      std::lock_guard<std::mutex> g(m_);
      jobs_.push_back(std::move(job));
      cv_.notify_all();
    });
  }
  ~FakeMainLoop() { set_main_poster(nullptr); }

  // Runs posted jobs until `done` holds, or fails after a time limit.
  bool run_until(const std::function<bool()>& done) {
    // The limit is set once and covers the whole call: ten seconds for all jobs together, not for
    // each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lk(m_);
        // The predicate is checked under the lock, so a job posted before the wait began is not
        // missed. False means the queue was still empty at the deadline.
        if (!cv_.wait_until(lk, deadline, [this] { return !jobs_.empty(); })) return false;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // The lock is released by now, so a job may itself post another without deadlocking on m_.
      job();
    }
    return true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
};

// What a callback left behind: `calls` separates no answer (0) from one and from a repeated one,
// which `result` alone can't show.
struct Answer {
  std::optional<CommandResult> result;
  int calls = 0;
};

// Returns whether the name was accepted, not whether the command succeeded; failures arrive in the
// answer. The callback holds `answer` by reference, so it must stay in place until a task command
// has answered.
bool call(const std::string& name, const char* args, Answer& answer) {
  return invoke_handler(name, Json::parse(args), [&answer](CommandResult r) {
    ++answer.calls;
    answer.result.emplace(std::move(r));
  });
}

// Gives "<no error>" both for a success and for no answer at all, so tests that only search this
// text also check `calls`, or wait for it.
std::string error_of(const Answer& a) { return a.result && !a.result->ok() ? a.result->error() : "<no error>"; }

TEST(CommandTable, FortyFourDistinctNamesTwelveTasks) {
  const auto table = command_table();
  ASSERT_EQ(table.size(), 44u);
  std::set<std::string_view> names;
  std::set<std::string_view> tasks;
  for (const auto& entry : table) {
    names.insert(entry.name);
    if (entry.runs == Runs::Task) tasks.insert(entry.name);
  }
  // A set drops duplicates, so 44 names left from 44 entries means no two entries share one.
  EXPECT_EQ(names.size(), 44u);
  EXPECT_EQ(tasks,
            (std::set<std::string_view>{"print_silent", "get_payee_bank_stats", "get_due_cheques", "get_history_payees",
                                        "get_cheques_range", "get_cheques", "get_vouchers", "diagnostics_report",
                                        "refresh_remote_guide", "fetch_remote_profiles", "remove_old_msi_copy",
                                        "restore_cheques"}));
  EXPECT_EQ(table.front().name, "perf_mark");
  EXPECT_EQ(table.back().name, "delete_saved_payee");
}

TEST(Dispatch, UnknownNamesAreDeclinedUnanswered) {
  // Near misses of a real name: other case, a trailing blank, empty, a plural. Matching has to be
  // exact, and a false return must leave the callback uncalled.
  for (const char* name : {"Save_cheque", "save_cheque ", "", "save_cheques", "plugin:window|minimize"}) {
    Answer a;
    EXPECT_FALSE(call(name, "{}", a)) << name;
    EXPECT_EQ(a.calls, 0) << name;
  }
}

TEST(Dispatch, InlineCommandAnswersBeforeReturning) {
  Answer a;
  ASSERT_TRUE(call("get_app_version", "{}", a));
  // No main loop exists in this test, so the answer can only have come from within the call.
  ASSERT_EQ(a.calls, 1);
  EXPECT_EQ(a.result->value(), "2.1.0");

  Answer mark;
  ASSERT_TRUE(call("perf_mark", R"({"name":"first-render"})", mark));
  EXPECT_EQ(mark.result->value(), false);
  Answer no_name;
  ASSERT_TRUE(call("perf_mark", "{}", no_name));
  EXPECT_EQ(error_of(no_name),
            "invalid args `name` for command `perf_mark`: command perf_mark missing required key name");

  for (const char* name : {"dev_ui_lang", "dev_ui_open"}) {
    Answer dev;
    // The unexpected key must not be refused: arguments a command doesn't ask for are ignored.
    ASSERT_TRUE(call(name, R"({"anything":1})", dev));
    EXPECT_TRUE(dev.result->value().is_null()) << name;
  }
}

TEST(Dispatch, RecordAnswersReachThePageInTheRecordsMemberOrder) {
  RegisteredState s;
  s.with_db([](Db& db) {
    return db_execute(db,
                      "INSERT INTO cheques (id, issue_date, payee, bank, cheque_no, amount, created_at, is_cancelled) "
                      "VALUES (7, '2025-01-02', 'Alpha', 'AXIS Bank', '000123', 1500.5, 'c', 0)",
                      {})
        .ok();
  });
  Answer a;
  ASSERT_TRUE(call("find_cheque_no", R"({"bank":"AXIS Bank","chequeNo":"000123"})", a));
  ASSERT_TRUE(a.result && a.result->ok()) << error_of(a);
  // The text the shell sends: members as the record lists them, not sorted by name.
  EXPECT_EQ(json_text(a.result->value()),
            R"({"id":7,"date":"2025-01-02","payee":"Alpha","bank":"AXIS Bank","chequeNo":"000123",)"
            R"("amount":1500.5,"isCancelled":false,"createdAt":"c"})");
}

TEST(Dispatch, ArgumentsAreCheckedBeforeTheBodyRuns) {
  RegisteredState s;
  Answer missing;
  ASSERT_TRUE(call("save_cheque", R"({"issueDate":"2025-01-02","payee":"P","bank":"B","chequeNo":"1"})", missing));
  EXPECT_EQ(error_of(missing),
            "invalid args `amount` for command `save_cheque`: command save_cheque missing required key amount");
  // The table is still empty, which shows the body never ran; the error text alone would not prove
  // that.
  EXPECT_EQ(s.with_db([](Db& db) {
    auto st = db_prepare(db, "SELECT COUNT(*) FROM cheques");
    (void)st.value().step();
    return st.value().column_int64(0);
  }),
            0);

  Answer fraction;
  ASSERT_TRUE(call("update_cheque_status", R"({"id":3.5,"isCancelled":true})", fraction));
  EXPECT_EQ(error_of(fraction),
            "invalid args `id` for command `update_cheque_status`: invalid type: floating point `3.5`, expected a "
            "64-bit integer");
  // A whole id passes the argument check and reaches the body.
  Answer whole;
  ASSERT_TRUE(call("update_cheque_status", R"({"id":3,"isCancelled":true})", whole));
  EXPECT_EQ(whole.calls, 1);
  // No cheque has id 3, so the body may well report an error of its own. Only an argument error is
  // ruled out here.
  EXPECT_EQ(error_of(whole).find("invalid args"), std::string::npos);
}

TEST(Dispatch, TaskCommandAnswersAfterReturningOnTheMainLoop) {
  FakeMainLoop loop;
  Answer range;
  ASSERT_TRUE(call("get_cheques_range", "{}", range));
  Answer due;
  ASSERT_TRUE(call("get_due_cheques", "{}", due));
  // Nothing has been answered yet: the answers wait for the main loop.
  EXPECT_EQ(range.calls, 0);
  // Reading `calls` needs no lock: the callbacks run only when run_until takes their jobs, on this
  // thread.
  EXPECT_EQ(due.calls, 0);
  ASSERT_TRUE(loop.run_until([&] { return range.calls == 1 && due.calls == 1; }));
  EXPECT_EQ(error_of(due),
            "invalid args `from` for command `get_due_cheques`: command get_due_cheques missing required key from");
  // Both bounds are optional: the arguments are accepted.
  EXPECT_EQ(error_of(range).find("invalid args"), std::string::npos);
}

TEST(Dispatch, OverlappingTaskCallsAreEachAnsweredOnce) {
  FakeMainLoop loop;
  // Sized up front because each callback keeps a reference to its element; growing the vector
  // later would move them.
  std::vector<Answer> answers(20);
  for (auto& a : answers) ASSERT_TRUE(call("get_cheques", "{}", a));
  ASSERT_TRUE(loop.run_until([&] {
    for (const auto& a : answers) {
      if (a.calls == 0) return false;
    }
    return true;
  }));
  for (const auto& a : answers) EXPECT_EQ(a.calls, 1);
}

TEST(Dispatch, OnlyAWrittenAnswerCarriesItsTextAsIs) {
  // The empty text is not valid JSON and the last one holds an escape, so getting both back
  // unchanged shows the text was neither parsed nor written anew.
  for (const char* text : {"", "[]", "[{\"a\":\"\\u0000\"}]"}) {
    const Json answer = written_answer(text);
    const char* got = written_answer_text(answer);
    ASSERT_NE(got, nullptr) << text;
    EXPECT_EQ(std::string(got), text);
  }
  // An ordinary string, an array, and binary values without a subtype or with another one must not
  // be mistaken for a written answer, even when their bytes look like one.
  for (const Json& other : {Json("[]"), Json::array(), Json::binary({'[', ']', 0}), Json::binary({'[', ']', 0}, 7)})
    EXPECT_EQ(written_answer_text(other), nullptr) << other.dump();
}

TEST(Dispatch, TaskBodiesReachTheMainThroughThePoster) {
  set_main_poster(nullptr);
  bool ran = false;
  // Without a poster the job is refused and dropped, not run on the spot; the caller learns this
  // only from the false return.
  EXPECT_FALSE(post_to_main_thread([&] { ran = true; }));
  EXPECT_FALSE(ran);
  FakeMainLoop loop;
  EXPECT_TRUE(post_to_main_thread([&] { ran = true; }));
  EXPECT_FALSE(ran);  // only once the main loop runs it
  EXPECT_TRUE(loop.run_until([&] { return ran; }));
}

}  // namespace
}  // namespace vesk
