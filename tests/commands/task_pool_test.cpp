#include "commands/task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vesk {
namespace {

// Jobs that wait for each other only finish if the pool starts more workers than it began with,
// as it must when tasks block (a print waiting for the main thread, a program being waited for).
TEST(TaskPool, BlockedWorkersDoNotStarveLaterJobs) {
  constexpr int kJobs = 10;
  std::mutex m;
  std::condition_variable cv;
  int started = 0;
  std::atomic<int> finished{0};
  {
    TaskPool pool(2, 16);
    for (int i = 0; i < kJobs; ++i) {
      pool.spawn([&] {
        std::unique_lock<std::mutex> lk(m);
        ++started;
        cv.notify_all();
        if (cv.wait_for(lk, std::chrono::seconds(10), [&] { return started == kJobs; })) ++finished;
      });
    }
  }  // the destructor lets every queued job finish
  EXPECT_EQ(finished.load(), kJobs);
}

TEST(TaskPool, NeverExceedsItsCapButRunsEverything) {
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  std::atomic<int> done{0};
  {
    TaskPool pool(1, 3);
    for (int i = 0; i < 30; ++i) {
      pool.spawn([&] {
        const int now = ++running;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
        ++done;
      });
    }
  }
  EXPECT_EQ(done.load(), 30);
  EXPECT_LE(peak.load(), 3);
}

}  // namespace
}  // namespace vesk
