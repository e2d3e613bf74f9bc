#include "printing/printer_preferences.h"

#include <algorithm>

#include "platform/printers.h"

namespace vesk {

Result<void> open_printer_preferences(const std::string& printer_name, const ProgramStarter& start) {
  auto printers = list_windows_printers();
  if (!printers) return make_error(printers.error());
  const auto& list = printers.value();
  bool installed = std::any_of(list.begin(), list.end(),
                               [&](const PrinterInfo& p) { return p.name == printer_name; });
  if (!installed) return make_error("ERR_PRINTER_NOT_FOUND");
  auto started = start(kPrinterPreferencesProgram, {"--configure-printer", printer_name});
  if (!started) return make_error("ERR_PRINTER_PREFS: " + started.error());
  return {};
}

}  // namespace vesk
