// Dispatch overhead of inline commands: name matching, argument reading and the reply, measured
// through invoke_handler as the shell calls it. Run: ./dispatch_bench [iterations]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/invoke.h"
#include "db/temp_db.h"

namespace {

using namespace vesk;

// Measures one command at a time: a warm-up of a tenth of the iterations, then the timed loop,
// with main printing one line per row. Replies are counted in a local variable that the callback
// holds by reference, so they have to arrive before the function returns. The registered state in
// main is made first and outlives all the calls.
double ns_per_call(const std::string& name, const Json& args, long iterations) {
  long answered = 0;
  // Errors count too, because some rows measure the error path on purpose: five successes add 5,
  // five errors add 10, and both reach the five calls asked for.
  const Reply reply = [&answered](CommandResult r) { answered += r.ok() ? 1 : 2; };
  for (long i = 0; i < iterations / 10; ++i) invoke_handler(name, args, reply);  // warm up
  // Drops the warm-up's answers, which would otherwise hide unanswered calls in the timed loop.
  answered = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < iterations; ++i) invoke_handler(name, args, reply);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (answered < iterations) std::fprintf(stderr, "%s: not every call was answered\n", name.c_str());
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(iterations);
}

}  // namespace

int main(int argc, char** argv) {
  const long iterations = argc > 1 ? std::atol(argv[1]) : 200000;
  testing::RegisteredState state;

  struct Row {
    const char* label;
    std::string name;
    Json args;
  };
  const Row rows[] = {
      {"get_app_version (38th name, no arguments)", "get_app_version", Json::object()},
      {"perf_mark (first name, one text argument)", "perf_mark", Json{{"name", "first-render"}}},
      {"save_cheque argument error (missing amount)", "save_cheque",
       Json{{"issueDate", "2025-01-01"}, {"payee", "P"}, {"bank", "B"}, {"chequeNo", "1"}}},
      {"get_app_setting, key outside the allow-list", "get_app_setting", Json{{"key", "unknown"}, {"defaultVal", "d"}}},
      {"get_app_setting, database read", "get_app_setting", Json{{"key", "app_theme"}, {"defaultVal", "d"}}},
  };
  std::printf("%-50s %12s\n", "inline command", "ns/call");
  for (const Row& row : rows) {
    std::printf("%-50s %12.1f\n", row.label, ns_per_call(row.name, row.args, iterations));
  }
  return 0;
}
