#pragma once
// Opening the printing-preferences window of one installed printer.
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

// The printer settings service of the desktop session (scp-dbus-service, activated on demand)
// opens one printer's properties window when asked over the session bus; dbus-send, from the
// system program folder, asks it. The settings tool itself has no option for one printer.
inline constexpr const char* kPrinterPreferencesProgram = "dbus-send";

// The dbus-send arguments for `printer_name`; "string:" takes the rest of its argument
// literally, so the name reaches the service unchanged.
std::vector<std::string> printer_preferences_args(const std::string& printer_name);

// Starts `program` from the system program folder with `args` (an argument vector, no shell)
// and returns without waiting; the error is the system's description of why it did not start.
using ProgramStarter =
    std::function<Result<void>(const std::string& program, const std::vector<std::string>& args)>;

// The name must match an installed printer byte for byte: "ERR_PRINTER_NOT_FOUND" otherwise.
// A failing start answers "ERR_PRINTER_PREFS: " + the system's description.
Result<void> open_printer_preferences(const std::string& printer_name, const ProgramStarter& start);

}  // namespace vesk
