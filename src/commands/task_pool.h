#pragma once
// The worker threads that run task commands. A job that blocks (waiting for a program or for the
// main thread) never starves the others: when no worker is idle a new one is started, up to a cap.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace vesk {

class TaskPool {
 public:
  explicit TaskPool(size_t min_workers, size_t max_workers);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  // Lets the queued jobs finish, then joins the workers.
  ~TaskPool();

  void spawn(std::function<void()> job);

  // The pool the dispatcher uses; it lives until the process ends.
  static TaskPool& shared();

 private:
  void start_worker();
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable all_done_;
  std::deque<std::function<void()>> jobs_;
  size_t workers_ = 0;
  size_t idle_ = 0;
  size_t max_workers_;
  bool stopping_ = false;
};

}  // namespace vesk
