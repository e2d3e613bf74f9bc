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

// The answer as text: the JSON value, or the error.
inline std::string answer_text(const CommandResult& r) { return r.ok() ? r.value().dump() : r.error(); }

}  // namespace vesk::testing
