#pragma once
// Calls a command through the dispatcher as the page does and waits for its one answer: inline
// commands answer before invoke_handler returns, tasks later from a worker.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "commands/invoke.h"

namespace vesk::testing {

inline CommandResult call_command(const std::string& name, const Json& args = Json::object()) {
  auto answer = std::make_shared<std::promise<CommandResult>>();
  auto got = answer->get_future();
  EXPECT_TRUE(invoke_handler(name, args, [answer](CommandResult r) { answer->set_value(std::move(r)); }));
  if (got.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return make_error("<no answer>");
  return got.get();
}

// The value the page reads: a written answer's text parsed, any other answer as it is.
inline Json answer_value(const CommandResult& r) {
  if (!r.ok()) return "<error: " + r.error() + ">";
  const char* written = written_answer_text(r.value());
  return written ? Json::parse(written) : r.value();
}

// The answer as text: the JSON value (a written answer's own text), or the error.
inline std::string answer_text(const CommandResult& r) {
  if (!r.ok()) return r.error();
  const char* written = written_answer_text(r.value());
  return written ? std::string(written) : r.value().dump();
}

}  // namespace vesk::testing
