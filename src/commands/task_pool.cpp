/*
 * Runs queued jobs on detached threads that share one mutex, one queue and a few counters. spawn
 * queues a job and wakes or starts a worker; work takes jobs in arrival order until stopping_ is
 * set and the queue is empty. As detached threads cannot be joined, the destructor waits for
 * workers_ to reach zero.
 */
#include "commands/task_pool.h"

#include <algorithm>
#include <thread>

namespace vesk {

TaskPool::TaskPool(size_t min_workers, size_t max_workers) : max_workers_(std::max<size_t>(max_workers, 1)) {
  std::lock_guard<std::mutex> g(mutex_);
  for (size_t i = 0; i < std::min(min_workers, max_workers_); ++i) start_worker();
}

TaskPool::~TaskPool() {
  std::unique_lock<std::mutex> lk(mutex_);
  stopping_ = true;
  wake_.notify_all();
  all_done_.wait(lk, [this] { return workers_ == 0; });
}

void TaskPool::start_worker() {
  // Call with mutex_ held. Counting before the thread exists keeps the destructor from missing a
  // worker that has not begun yet.
  ++workers_;
  std::thread([this] { work(); }).detach();
}

void TaskPool::spawn(std::function<void()> job) {
  std::lock_guard<std::mutex> g(mutex_);
  jobs_.push_back(std::move(job));
  // A notified worker counts as idle until it wakes, so idle_ is compared with the queue length:
  // with one idle worker and two queued jobs, 1 < 2 starts another. At the cap the job waits its
  // turn.
  if (idle_ < jobs_.size() && workers_ < max_workers_) start_worker();
  wake_.notify_one();
}

void TaskPool::work() {
  std::unique_lock<std::mutex> lk(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lk, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) break;  // stopping and drained
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lk.unlock();
    // Runs unlocked, so a job may call spawn itself. It must not throw, since an exception leaving
    // the thread ends the process.
    job();
    lk.lock();
  }
  --workers_;
  all_done_.notify_all();
}

TaskPool& TaskPool::shared() {
  // Never destroyed: workers may still be blocked when the program exits.
  static TaskPool* pool = new TaskPool(4, 64);
  return *pool;
}

}  // namespace vesk
