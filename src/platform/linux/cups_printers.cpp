#include "platform/linux/cups_printers.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <cups/cups.h>
#include <glib.h>

namespace vesk {

namespace {

class CupsPrinterLister : public PrinterLister {
 public:
  Result<PrinterListing> read_printers() override {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (n == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
      // No scheduler running means no printers to list, as an empty spooler does.
      if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return PrinterListing{};
      // The page and the diagnostics know this failure by the text the program always used.
      return make_error(std::string("EnumPrinters failed: ") + cupsLastErrorString());
    }
    PrinterListing out;
    for (int i = 0; i < n; ++i) {
      const cups_dest_t& d = dests[i];
      if (d.name == nullptr || d.instance != nullptr) continue;  // instances repeat a queue
      // A name that is not UTF-8 cannot cross to the page as text: it becomes empty.
      std::string name = g_utf8_validate(d.name, -1, nullptr) ? d.name : "";
      if (d.is_default) out.default_name = name;
      out.names.push_back(std::move(name));
    }
    // The default may be an instance of a queue; its queue is then the default printer.
    if (out.default_name.empty()) {
      for (int i = 0; i < n; ++i)
        if (dests[i].is_default && dests[i].name && g_utf8_validate(dests[i].name, -1, nullptr))
          out.default_name = dests[i].name;
    }
    cupsFreeDests(n, dests);
    return out;
  }
};

std::string format_mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

bool cups_printer_stopped(const std::string& printer) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (dest == nullptr) return false;
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const bool stopped = state && std::string(state) == "5";
  cupsFreeDests(1, dest);
  return stopped;
}

}  // namespace

std::shared_ptr<PrinterLister> make_cups_printer_lister() {
  return std::make_shared<CupsPrinterLister>();
}

Result<void> cups_printer_ready(const std::string& printer) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (dest == nullptr) return make_error("printer not found");
  Result<void> out;
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  if (state && std::string(state) == "5") out = make_error("printer is stopped");
  if (accepting && std::string(accepting) == "false") out = make_error("printer is not accepting jobs");
  cupsFreeDests(1, dest);
  return out;
}

Result<void> cups_print_pdf_and_wait(const std::string& printer, const std::string& pdf_path,
                                     const std::string& title, const CupsPageSize& page) {
  cups_option_t* options = nullptr;
  int num = 0;
  // The PDF already has its final size and orientation (landscape turns the paper); telling the
  // queue the same size, and no orientation, keeps it from fitting or turning the page again.
  const double w = page.landscape ? page.height_mm : page.width_mm;
  const double h = page.landscape ? page.width_mm : page.height_mm;
  const std::string media = "Custom." + format_mm(w) + "x" + format_mm(h) + "mm";
  num = cupsAddOption("media", media.c_str(), num, &options);
  num = cupsAddOption("copies", "1", num, &options);
  num = cupsAddOption("number-up", "1", num, &options);
  num = cupsAddOption("fit-to-page", "false", num, &options);
  int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdf_path.c_str(), title.c_str(),
                           num, options);
  cupsFreeOptions(num, options);
  if (job == 0) return make_error(cupsLastErrorString());

  // WebKit's own path gives no job id, and a job accepted by the scheduler can still be
  // canceled or aborted by it (a size the device refuses, a failing filter): follow it.
  // Give up, and take the job back, before the caller's 120 s deadline: a job left queued could
  // still print after the page has been told it failed and has printed the cheque another way.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(110);
  while (std::chrono::steady_clock::now() < give_up) {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (n < 0) return make_error(cupsLastErrorString());
    bool found = false;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    for (int i = 0; i < n; ++i) {
      if (jobs[i].id == job) {
        found = true;
        state = jobs[i].state;
      }
    }
    cupsFreeJobs(n, jobs);
    if (!found) return make_error("the print job was lost by the printing system");
    switch (state) {
      case IPP_JSTATE_COMPLETED: return {};
      case IPP_JSTATE_CANCELED: return make_error("the print job was canceled");
      case IPP_JSTATE_ABORTED: return make_error("the print job was aborted");
      default: break;
    }
    // A stopped job or queue (the device cannot be opened or reached) keeps the job until
    // someone resumes it; by then the page has been told the print failed and may have
    // printed the cheque another way.
    if (state == IPP_JSTATE_STOPPED || cups_printer_stopped(printer)) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
      return make_error(kCupsPrinterStopped);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
  return make_error("the print job did not finish");
}

}  // namespace vesk
