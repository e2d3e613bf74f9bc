/*
 * Checks that the named printer is in the current printer list, then has the supplied starter
 * launch a D-Bus call that opens its properties window. Success means only that the program
 * started, not that the window appeared.
 */
#include "printing/printer_preferences.h"

#include <algorithm>

#include "platform/printers.h"

namespace vesk {

// Each element reaches the program as one argument, so a name with a space needs no quoting:
// "Office 2" becomes "string:Office 2".
std::vector<std::string> printer_preferences_args(const std::string& printer_name) {
  // A reply must be awaited: a call sent as needing none never opens the window.
  return {"--session",
          "--print-reply=literal",
          "--type=method_call",
          "--dest=org.fedoraproject.Config.Printing",
          "/org/fedoraproject/Config/Printing",
          "org.fedoraproject.Config.Printing.PrinterPropertiesDialog",
          "uint32:0",
          "string:" + printer_name};
}

Result<void> open_printer_preferences(const std::string& printer_name, const ProgramStarter& start) {
  auto printers = list_windows_printers();
  if (!printers) return make_error(printers.error());
  const auto& list = printers.value();
  bool installed = std::any_of(list.begin(), list.end(),
                               [&](const PrinterInfo& p) { return p.name == printer_name; });
  if (!installed) return make_error("ERR_PRINTER_NOT_FOUND");
  auto started = start(kPrinterPreferencesProgram, printer_preferences_args(printer_name));
  if (!started) return make_error("ERR_PRINTER_PREFS: " + started.error());
  return {};
}

}  // namespace vesk
