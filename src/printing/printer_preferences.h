#pragma once
// Opening the printing-preferences window of one installed printer.
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace vesk {

// The system's printer settings tool, looked up in the system program folder; its
// --configure-printer NAME opens that printer's own properties window.
inline constexpr const char* kPrinterPreferencesProgram = "system-config-printer";

// Starts `program` from the system program folder with `args` (an argument vector, no shell)
// and returns without waiting; the error is the system's description of why it did not start.
using ProgramStarter =
    std::function<Result<void>(const std::string& program, const std::vector<std::string>& args)>;

// The name must match an installed printer byte for byte: "ERR_PRINTER_NOT_FOUND" otherwise.
// A failing start answers "ERR_PRINTER_PREFS: " + the system's description.
Result<void> open_printer_preferences(const std::string& printer_name, const ProgramStarter& start);

}  // namespace vesk
