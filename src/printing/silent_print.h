#pragma once
// Printing the page the main window shows, without a dialog. The command runs on a worker
// thread; the print itself needs the web view and runs on the main thread through a
// SilentPrinter that the desktop shell installs at start.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/result.h"

namespace vesk {

inline constexpr const char* kPrintSucceeded = "SUCCEEDED";

// Ok carries "SUCCEEDED"; an error carries the reply text.
using PrintReply = Result<std::string>;

// The sending end of a one-shot channel: at most one reply gets through; dropping every copy
// without sending tells the waiting side that no reply will come. Safe from any thread.
class PrintReplySender {
 public:
  struct State;
  explicit PrintReplySender(std::shared_ptr<State> state);
  PrintReplySender(PrintReplySender&&) noexcept;
  PrintReplySender& operator=(PrintReplySender&&) noexcept;
  PrintReplySender(const PrintReplySender&) = delete;
  PrintReplySender& operator=(const PrintReplySender&) = delete;
  ~PrintReplySender();
  void send(PrintReply reply);

 private:
  std::shared_ptr<State> state_;
};

struct SilentPrintRequest {
  std::string printer_name;
  double page_width_mm = 0;
  double page_height_mm = 0;
  bool landscape = false;
};

class SilentPrinter {
 public:
  virtual ~SilentPrinter() = default;
  // Main thread only. Starts the print and returns; `reply` is sent when it ends.
  virtual void print(const SilentPrintRequest& request, PrintReplySender reply) = 0;
};

// The desktop installs its printer at start; without one every print fails.
void set_silent_printer(std::shared_ptr<SilentPrinter> printer);

// Both sides of a page must lie in 0 < mm <= 1000.
bool is_valid_page_size(double width_mm, double height_mm);

using PostToMain = std::function<bool(std::function<void()>)>;

// The print_silent task body: checks the size, hands the request to the main thread through
// `post` (false = the hand-over failed), and blocks until the reply or `deadline`.
// Answers "SUCCEEDED" or an error text. Never call it on the main thread.
Result<std::string> print_silent(const SilentPrintRequest& request, const PostToMain& post,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(120));

}  // namespace vesk
