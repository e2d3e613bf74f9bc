#pragma once
// The diagnostics snapshot: facts about the program, the system, printers, printer profiles,
// the database and the newest error-log rows, with a plain-text report of the same facts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/invoke.h"
#include "common/result.h"
#include "db/db.h"
#include "platform/os_version.h"
#include "platform/printers.h"

namespace vesk {

// What is gathered before the database lock is taken.
struct SystemFacts {
  std::string os;       // the "Windows" line
  std::string webview;  // the "WebView2" line
  Result<std::vector<PrinterInfo>> printers = std::vector<PrinterInfo>{};
};

struct ProfileRow {
  std::string name, printer_name, feed_mode, paper;
  bool always_dialog = false, calibrated = false, is_default = false, installed = true;
  std::string calibration;  // "none" or "X +1.5 mm, Y -2.0 mm, scale 100.0% x 98.0%"
};

struct ErrorRow {
  std::string time, msg;
};

struct Diagnostics {
  std::string text;
  std::string app_version;
  SystemFacts facts;
  std::vector<ProfileRow> profiles;
  int64_t db_bytes = 0, cheques = 0, cancelled = 0, vouchers = 0, payees = 0, layouts = 0, error_total = 0;
  std::vector<ErrorRow> errors;
  std::string theme;
};

inline constexpr int kDiagnosticsErrorRows = 100;

// The operating-system line from os-release and the kernel release.
std::string os_line(const OsVersion& os);
// The web view line: its version, or "not found (<reason>)".
std::string web_view_line(const Result<std::string>& version);
// Gathers the facts that need no lock: operating system, web view, printers.
SystemFacts gather_system_facts();

// Tabs and line breaks become spaces; past 500 characters the text is cut and " …" added.
// Bytes that are not UTF-8 become U+FFFD first, so a damaged row cannot spoil the report.
std::string clean_message(std::string_view message);
// "none", or the offsets with a sign and the scales in percent, one decimal each.
std::string calibration_text(double offset_x, double offset_y, double scale_x, double scale_y);
// "<n> KB" up to 1,048,575 bytes, else "<x.y> MB".
std::string report_size_text(int64_t bytes);

// Reads the database under the caller's lock and builds the record with its report.
Diagnostics collect_diagnostics(Db& db, SystemFacts facts, std::string_view ui_lang, std::string_view created);

// The command's answer, members in the record's order.
Json diagnostics_json(const Diagnostics& d);

}  // namespace vesk
