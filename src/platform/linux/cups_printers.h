#pragma once
// CUPS: the printer list and the submission of a finished PDF as a job that is followed to
// its end. Calls block on the scheduler; keep them off the main thread where they may wait.
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/printers.h"

namespace vesk {

// Destinations of the scheduler named by CUPS_SERVER / client.conf (cupsGetDests).
std::shared_ptr<PrinterLister> make_cups_printer_lister();

// Whether `printer` is a destination that takes jobs now. Result error: why not.
Result<void> cups_printer_ready(const std::string& printer);

// The paper as the page asked for it; landscape turns it, as the rendered PDF already is.
struct CupsPageSize {
  double width_mm = 0;
  double height_mm = 0;
  bool landscape = false;
};

// The error of cups_print_pdf_and_wait when the job or its queue stopped (the device failed,
// or the queue was paused) before the job came out: the job is canceled so that it cannot
// print later.
inline constexpr const char* kCupsPrinterStopped = "the printer stopped";

// Submits `pdf_path` to `printer` with the page size, one copy, one page per side, then waits
// until the scheduler reports the job completed (ok), canceled, aborted or gone (error text).
Result<void> cups_print_pdf_and_wait(const std::string& printer, const std::string& pdf_path,
                                     const std::string& title, const CupsPageSize& page);

}  // namespace vesk
