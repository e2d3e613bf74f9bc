/*
 * Passes a print request from a worker thread to the main thread and blocks until a reply, a
 * vanished sender or the deadline. Both ends share one State: the sender stores the reply or marks
 * itself gone under the mutex, and the waiter watches for either. Shared ownership keeps the State
 * alive for a reply that comes after the waiter has given up.
 */
#include "printing/silent_print.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "common/shared_slot.h"

namespace vesk {

struct PrintReplySender::State {
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<PrintReply> reply;
  bool sender_gone = false;
};

PrintReplySender::PrintReplySender(std::shared_ptr<State> state) : state_(std::move(state)) {}
PrintReplySender::PrintReplySender(PrintReplySender&&) noexcept = default;
PrintReplySender& PrintReplySender::operator=(PrintReplySender&& other) noexcept {
  if (this != &other) {
    // This temporary's destructor closes the channel held until now, so its waiter wakes instead
    // of sitting out the deadline.
    PrintReplySender dropped(std::move(*this));
    state_ = std::move(other.state_);
  }
  return *this;
}

PrintReplySender::~PrintReplySender() {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->sender_gone = true;
  }
  state_->cv.notify_all();
}

void PrintReplySender::send(PrintReply reply) {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->reply) state_->reply = std::move(reply);
    state_->sender_gone = true;
  }
  state_->cv.notify_all();
  // Letting go of the state turns a second send() and the destructor into no-ops.
  state_.reset();
}

namespace {
SharedSlot<SilentPrinter> g_printer;
}  // namespace

void set_silent_printer(std::shared_ptr<SilentPrinter> printer) {
  g_printer.set(std::move(printer));
}

bool is_valid_page_size(double width_mm, double height_mm) {
  auto ok = [](double v) { return v > 0 && v <= 1000; };  // NaN fails both comparisons
  return ok(width_mm) && ok(height_mm);
}

Result<std::string> print_silent(const SilentPrintRequest& request, const PostToMain& post,
                                 std::chrono::milliseconds deadline) {
  if (!is_valid_page_size(request.page_width_mm, request.page_height_mm))
    return make_error("ERR_PRINT_BAD_PAGE_SIZE");

  auto state = std::make_shared<PrintReplySender::State>();
  // The step owns the sender; if the main loop drops the step unrun, the sender goes with it.
  auto sender = std::make_shared<PrintReplySender>(state);
  // std::function needs a copyable callable and the sender can only be moved, hence the shared_ptr
  // around it.
  bool posted = post([request, sender]() mutable {
    std::shared_ptr<SilentPrinter> printer = g_printer.get();
    PrintReplySender reply(std::move(*sender));
    if (!printer) {
      reply.send(make_error("ERR_PRINT_FAILED: printing is not available"));
      return;
    }
    printer->print(request, std::move(reply));
  });
  if (!posted) return make_error("ERR_PRINT_FAILED: the main thread is not available");
  // Kept here, this reference would hold the sender alive, and a step dropped unrun would go
  // unnoticed until the deadline.
  sender.reset();

  std::unique_lock lock(state->mutex);
  state->cv.wait_for(lock, deadline, [&] { return state->reply.has_value() || state->sender_gone; });
  // Also the answer when the sender went away without a reply, possibly long before the deadline.
  if (!state->reply) return make_error("ERR_PRINT_TIMEOUT");
  return std::move(*state->reply);
}

}  // namespace vesk
