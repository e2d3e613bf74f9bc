/*
 * Runs print_silent from the test thread against a fake printer and a small main loop with a
 * thread of its own. A request goes through the poster into the loop's queue, the loop's thread
 * calls the registered printer, and the reply sender carries the answer back to the waiting
 * caller. The fixture registers the printer before a test and clears it afterwards. A test must
 * set the printer's behaviour before it sends a request that reaches the printer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "printing/silent_print.h"

namespace vesk {
namespace {

using namespace std::chrono_literals;

// Stands in for the desktop printer: records requests and answers the way a test says.
class FakePrinter : public SilentPrinter {
 public:
  std::function<void(const SilentPrintRequest&, PrintReplySender)> behaviour;
  std::vector<SilentPrintRequest> seen;
  // The request is recorded before behaviour runs, because a reply releases the waiting test,
  // which then reads seen without a lock. An unset behaviour would throw std::bad_function_call on
  // the loop's thread.
  void print(const SilentPrintRequest& r, PrintReplySender reply) override {
    seen.push_back(r);
    behaviour(r, std::move(reply));
  }
};

// A main loop of its own: the poster queues steps and a thread runs them in order.
class FakeMainLoop {
 public:
  FakeMainLoop() : worker_([this] { loop(); }) {}
  ~FakeMainLoop() {
    {
      // The flag changes under the mutex, so the worker cannot test it, miss the notification and
      // then sleep for good.
      std::lock_guard l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
  }
  PostToMain poster() {
    return [this](std::function<void()> step) {
      {
        std::lock_guard l(m_);
        steps_.push_back(std::move(step));
      }
      cv_.notify_all();
      return true;
    };
  }

 private:
  void loop() {
    std::unique_lock l(m_);
    for (;;) {
      cv_.wait(l, [&] { return stop_ || !steps_.empty(); });
      // An empty queue here means stop_ is set. Steps still queued at shutdown are run first, so a
      // posted step is not lost.
      if (steps_.empty()) return;
      auto step = std::move(steps_.front());
      steps_.erase(steps_.begin());
      l.unlock();
      step();
      l.lock();
    }
  }
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> steps_;
  bool stop_ = false;
  // Declared last so that the mutex, the queue and the flag exist before the thread starts to use
  // them.
  std::thread worker_;
};

struct PrintTest : ::testing::Test {
  std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();
  FakeMainLoop main_loop;
  void SetUp() override { set_silent_printer(printer); }
  void TearDown() override { set_silent_printer(nullptr); }
};

TEST_F(PrintTest, PageSizeLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double w, h;
    bool ok;
  };
  // The range is above 0 and up to and including 1000 on both sides. -0.0 compares equal to 0 and
  // is refused with it. NaN makes comparisons false, so a check that only refused w <= 0 or w >
  // 1000 would let it through.
  for (auto c : std::vector<Case>{{1000, 1000, true}, {178, 90, true}, {0.01, 0.01, true},
                                  {1000.5, 90, false}, {178, 1000.5, false}, {0, 90, false},
                                  {178, 0, false}, {-178, 90, false}, {nan, 90, false},
                                  {178, inf, false}, {-0.0, 90, false}}) {
    EXPECT_EQ(is_valid_page_size(c.w, c.h), c.ok) << c.w << " x " << c.h;
  }
}

TEST_F(PrintTest, BadSizeAnswersBeforeAnyHandOver) {
  int posts = 0;
  auto r = print_silent({"Zebra", 1000.5, 90, false}, [&](std::function<void()>) {
    ++posts;
    return true;
  });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_BAD_PAGE_SIZE");
  EXPECT_EQ(posts, 0);
}

TEST_F(PrintTest, RequestReachesThePrinterAndItsReplyIsTheAnswer) {
  printer->behaviour = [](const SilentPrintRequest&, PrintReplySender reply) {
    // The reply may come later and from another thread (the job follow-up does that).
    std::thread([reply = std::move(reply)]() mutable {
      // The delay lets print return well before the reply, so the caller must wait for the reply
      // and not for the end of the step.
      std::this_thread::sleep_for(20ms);
      reply.send(std::string(kPrintSucceeded));
    }).detach();
  };
  auto r = print_silent({"Zebra", 90, 178, true}, main_loop.poster());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "SUCCEEDED");
  ASSERT_EQ(printer->seen.size(), 1u);
  EXPECT_EQ(printer->seen[0].printer_name, "Zebra");
  EXPECT_EQ(printer->seen[0].page_width_mm, 90);
  EXPECT_EQ(printer->seen[0].page_height_mm, 178);
  EXPECT_TRUE(printer->seen[0].landscape);

  printer->behaviour = [](const SilentPrintRequest&, PrintReplySender reply) {
    reply.send(make_error("ERR_PRINTER_UNAVAILABLE"));
    reply.send(std::string(kPrintSucceeded));  // a second reply never gets through
  };
  auto failed = print_silent({"Gone", 178, 90, false}, main_loop.poster());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "ERR_PRINTER_UNAVAILABLE");
}

TEST_F(PrintTest, NoReplyBeforeTheDeadlineIsATimeout) {
  std::vector<PrintReplySender> kept;
  std::mutex kept_mutex;
  std::condition_variable kept_cv;
  printer->behaviour = [&](const SilentPrintRequest&, PrintReplySender reply) {
    {
      std::lock_guard l(kept_mutex);
      kept.push_back(std::move(reply));  // the print never ends
    }
    kept_cv.notify_all();
  };
  auto start = std::chrono::steady_clock::now();
  auto r = print_silent({"Zebra", 178, 90, false}, main_loop.poster(), 150ms);
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_TIMEOUT");
  EXPECT_GE(waited, 150ms);
  // A reply after the deadline finds nobody waiting and is harmless. (On a loaded machine the
  // main loop may reach the request only after the deadline.)
  std::unique_lock l(kept_mutex);
  // The lambda writes to locals of this test, so the test must not end before the loop has run it;
  // 10 s leaves room for a slow machine.
  ASSERT_TRUE(kept_cv.wait_for(l, 10s, [&] { return !kept.empty(); }));
  kept[0].send(std::string(kPrintSucceeded));
}

TEST_F(PrintTest, ADroppedReplyEndsTheWaitAtOnce) {
  printer->behaviour = [](const SilentPrintRequest&, PrintReplySender) {};
  auto start = std::chrono::steady_clock::now();
  auto r = print_silent({"Zebra", 178, 90, false}, main_loop.poster(), 60s);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_TIMEOUT");
  // A dropped reply has the same text as a real timeout, so the elapsed time tells them apart:
  // under 10 s against a deadline of 60 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

  // A step the main loop throws away unrun drops the reply with it.
  auto dropped = print_silent({"Zebra", 178, 90, false}, [](std::function<void()> step) {
    // The local takes over the step and destroys it on return, while true still reports the step
    // as taken.
    std::function<void()> discarded = std::move(step);
    return true;
  }, 60s);
  ASSERT_FALSE(dropped.ok());
  EXPECT_EQ(dropped.error(), "ERR_PRINT_TIMEOUT");
}

TEST_F(PrintTest, FailedHandOverAndMissingPrinterAreFailures) {
  auto r = print_silent({"Zebra", 178, 90, false}, [](std::function<void()>) { return false; });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_FAILED: the main thread is not available");

  // The poster works this time and the registration is missing, which has an error text of its
  // own.
  set_silent_printer(nullptr);
  auto none = print_silent({"Zebra", 178, 90, false}, main_loop.poster(), 5s);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "ERR_PRINT_FAILED: printing is not available");
}

}  // namespace
}  // namespace vesk
