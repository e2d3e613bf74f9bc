/*
 * Takes a snapshot of the program, the system and the database and renders it twice, as a
 * plain-text report and as a JSON object. gather_system_facts touches no database, so it can run
 * before the caller takes the lock; its result is then handed to collect_diagnostics, which reads
 * settings, counts and error rows through the Db. The text is built last from the filled record,
 * and diagnostics_json draws on that same record, so both show the same values. Database reads
 * that fail become zeros, empty lists or defaults instead of errors, so a report still comes out.
 */
#include "diagnostics/diagnostics.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "config/version.h"
#include "db/settings_store.h"
#include "platform/web_view_version.h"

namespace vesk {

namespace {

// Counts UTF-8 characters, not bytes. The space and ellipsis come on top, so a cut message has 502
// characters.
constexpr std::size_t kMessageCharLimit = 500;

// The format must consume exactly one double. snprintf bounds the output, so a huge value such as
// 1e300 is cut to 63 characters instead of overrunning the buffer.
std::string printf_text(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// The setting parsed as JSON; null when absent, not JSON, or nested too deep to use.
nlohmann::json read_setting_json(Db& db, std::string_view key) {
  // A failed query or a value that is not text looks the same as an absent key here, because
  // read_setting gives none for each.
  auto text = read_setting(db, key);
  if (!text) return nullptr;
  auto parsed = json_or_none(*text);
  return parsed ? std::move(*parsed) : nlohmann::json(nullptr);
}

// The is_string test has to come before get, which throws on another type. Settings hold stored
// JSON of any shape, so a wrong type reads as empty text.
std::string json_str_or_empty(const nlohmann::json& object, const char* member) {
  if (!object.is_object()) return "";
  auto it = object.find(member);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// Integers and fractions both count as numbers, so 2 reads as 2.0, while the string "2" gives the
// fallback.
double json_f64_or(const nlohmann::json& object, const char* member, double fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(member);
  return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// The first column of the first row. A statement that fails to prepare or step, or yields no row,
// gives 0, so callers cannot tell a failed query from a real zero.
int64_t query_scalar_i64(Db& db, const char* sql) {
  auto stmt = db_prepare(db, sql);
  if (!stmt) return 0;
  auto row = stmt.value().step();
  if (!row || !row.value()) return 0;
  return stmt.value().column_int64(0);
}

int64_t query_count(Db& db, const char* sql) {
  const int64_t n = query_scalar_i64(db, sql);
  return n < 0 ? 0 : n;
}

// Ordered by id instead of timestamp, so a changed clock does not reorder the rows. A failed step
// ends the loop and keeps what was read so far. A row lacking its time or message is skipped but
// has already used up part of the LIMIT, so fewer rows may come back than the table could supply.
std::vector<ErrorRow> newest_errors(Db& db) {
  std::vector<ErrorRow> rows;
  auto stmt = db_prepare(db, "SELECT timestamp, message FROM error_logs ORDER BY id DESC LIMIT ?1");
  if (!stmt || !stmt.value().bind({kDiagnosticsErrorRows})) return rows;
  for (;;) {
    auto more = stmt.value().step();
    if (!more || !more.value()) break;
    auto time = stmt.value().column_text(0);
    auto msg = stmt.value().column_text(1);
    if (!time || !msg) continue;
    rows.push_back({utf8_lossy(time.value()), clean_message(msg.value())});
  }
  return rows;
}

std::vector<ProfileRow> read_profiles(Db& db, const SystemFacts& facts) {
  std::vector<ProfileRow> rows;
  const nlohmann::json setup = read_setting_json(db, "printer_profiles");
  // The contains test must precede the subscript: on a const JSON object, operator[] with a
  // missing key is undefined behaviour.
  if (!setup.is_object() || !setup.contains("profiles") || !setup["profiles"].is_array()) return rows;
  const nlohmann::json& profiles = setup["profiles"];

  // The stored default counts only if some profile bears that id; otherwise the first profile
  // takes its place. With defaultId "b" and profiles "a" and "c", the default is "a". The separate
  // flag is needed because a matched id may itself be empty.
  const std::string default_id = json_str_or_empty(setup, "defaultId");
  std::string effective_default;
  bool matched = false;
  for (const auto& p : profiles)
    if (json_str_or_empty(p, "id") == default_id) {
      effective_default = default_id;
      matched = true;
      break;
    }
  if (!matched && !profiles.empty()) effective_default = json_str_or_empty(profiles[0], "id");

  for (const auto& p : profiles) {
    ProfileRow row;
    row.name = json_str_or_empty(p, "name");
    row.printer_name = json_str_or_empty(p, "printerName");
    row.feed_mode = json_str_or_empty(p, "feedMode");
    row.paper = json_str_or_empty(p, "paper");
    row.always_dialog = p.is_object() && p.contains("alwaysDialog") && p["alwaysDialog"].is_boolean() &&
                        p["alwaysDialog"].get<bool>();
    // A missing calibration becomes null, for which json_f64_or returns its fallbacks: offsets 0
    // and scales 1, which calibration_text turns into "none".
    const nlohmann::json calibration = p.is_object() && p.contains("calibration") ? p["calibration"] : nlohmann::json();
    row.calibration = calibration_text(json_f64_or(calibration, "offsetX", 0), json_f64_or(calibration, "offsetY", 0),
                                       json_f64_or(calibration, "scaleX", 1), json_f64_or(calibration, "scaleY", 1));
    row.calibrated = row.calibration != "none";
    row.is_default = json_str_or_empty(p, "id") == effective_default;
    // With no readable printer list, or no printer named in the profile, there is nothing to
    // compare, so the profile is not reported as missing its printer.
    if (!facts.printers.ok() || row.printer_name.empty()) {
      row.installed = true;
    } else {
      row.installed = false;
      // Names match without regard to ASCII case, so a profile for "Office" finds a printer listed
      // as "OFFICE".
      for (const auto& printer : facts.printers.value())
        if (ascii_iequals(printer.name, row.printer_name)) row.installed = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The type test matters because size() is 1 for a JSON string or number, which would otherwise
// count as one layout.
int64_t count_layouts(Db& db) {
  const nlohmann::json layouts = read_setting_json(db, "saved_layouts");
  if (layouts.is_object() || layouts.is_array()) return static_cast<int64_t>(layouts.size());
  return 0;
}

// Relies on every field of the record but text being filled already. Each entry in lines ends with
// CR LF, the last one included, and an empty entry makes the blank line between sections.
std::string build_report(const Diagnostics& d, std::string_view ui_lang, std::string_view created) {
  std::vector<std::string> lines;
  lines.push_back("Vesk Diagnostics Report");
  lines.push_back("Created: " + std::string(created));
  lines.emplace_back();
  lines.push_back("[App]");
  lines.push_back("Vesk version: " + d.app_version);
  lines.push_back("Windows: " + d.facts.os);
  lines.push_back("WebView2: " + d.facts.webview);
  lines.push_back("Language: " + std::string(ui_lang) + " | Theme: " + d.theme);
  lines.emplace_back();
  lines.push_back("[Printers]");
  if (!d.facts.printers.ok()) {
    // The reason is cleaned because a line break inside it would split this entry of the report;
    // the JSON answer carries it unchanged.
    lines.push_back("Windows printers: could not be read (" + clean_message(d.facts.printers.error()) + ")");
  } else {
    const auto& printers = d.facts.printers.value();
    lines.push_back("Windows printers (" + std::to_string(printers.size()) + "):");
    for (const auto& p : printers) lines.push_back("  " + p.name + (p.is_default ? " (Windows default)" : ""));
  }
  lines.push_back("Vesk printer profiles (" + std::to_string(d.profiles.size()) + "):");
  if (d.profiles.empty()) lines.push_back("  none (printer setup not done)");
  for (const auto& p : d.profiles) {
    lines.push_back("  " + std::string(p.is_default ? "[default] " : "") + p.name + " -> " +
                    (p.printer_name.empty() ? "Windows default printer" : p.printer_name) +
                    (p.installed ? "" : " (NOT INSTALLED)") + " | feed: " + p.feed_mode + " | paper: " + p.paper +
                    " | print dialog: " + (p.always_dialog ? "always" : "off") + " | calibration: " + p.calibration);
  }
  lines.emplace_back();
  lines.push_back("[Database]");
  lines.push_back("Size: " + report_size_text(d.db_bytes));
  lines.push_back("Cheques: " + std::to_string(d.cheques) + " (cancelled: " + std::to_string(d.cancelled) + ")");
  lines.push_back("Vouchers: " + std::to_string(d.vouchers) + " | Saved payees: " + std::to_string(d.payees) +
                  " | Saved bank layouts: " + std::to_string(d.layouts));
  lines.emplace_back();
  // The total counts the whole table while the rows are capped, so 250 stored errors read "250
  // record(s), last 100 shown".
  lines.push_back("[Error log] " + std::to_string(d.error_total) + " record(s), last " +
                  std::to_string(d.errors.size()) + " shown, newest first");
  if (d.errors.empty()) lines.push_back("  none");
  for (const auto& e : d.errors) lines.push_back(e.time + "  " + e.msg);

  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// The kernel part is added on its own condition: an empty name with kernel "6.1" gives "Linux
// (kernel 6.1)".
std::string os_line(const OsVersion& os) {
  std::string line = os.name.empty() ? "Linux" : os.name;
  if (!os.kernel.empty()) line += " (kernel " + os.kernel + ")";
  return line;
}

std::string web_view_line(const Result<std::string>& version) {
  return version.ok() ? version.value() : "not found (" + version.error() + ")";
}

SystemFacts gather_system_facts() {
  SystemFacts facts;
  facts.os = os_line(read_os_version());
  facts.webview = web_view_line(installed_web_view_version());
  facts.printers = list_windows_printers();
  return facts;
}

std::string clean_message(std::string_view message) {
  std::string text = utf8_lossy(message);
  // Replacing single bytes cannot damage a longer character, since all bytes of a multi-byte UTF-8
  // sequence are 0x80 or above. CR LF becomes two spaces.
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  // cut receives the byte offset where character 501 starts, and stays npos for up to 500
  // characters. After 500 two-byte characters it is 1000, so the cut falls between characters.
  std::size_t chars = 0, cut = std::string::npos, pos = 0;
  for_each_utf8_char(text, [&](std::string_view ch) {
    if (chars == kMessageCharLimit) cut = pos;
    ++chars;
    pos += ch.size();
  });
  if (cut != std::string::npos) text = text.substr(0, cut) + " \u2026";
  return text;
}

// The comparison is exact, not rounded: an offset of 0.04 prints as "+0.0" but is not "none".
// read_profiles derives its calibrated flag from this exact word, so the two must change together.
std::string calibration_text(double offset_x, double offset_y, double scale_x, double scale_y) {
  // NaN compares unequal, so a broken value never reads as "none".
  if (offset_x == 0 && offset_y == 0 && scale_x == 1 && scale_y == 1) return "none";
  return "X " + printf_text("%+.1f", offset_x) + " mm, Y " + printf_text("%+.1f", offset_y) + " mm, scale " +
         printf_text("%.1f", scale_x * 100) + "% x " + printf_text("%.1f", scale_y * 100) + "%";
}

// Kilobytes round up, so 1 byte is "1 KB" and 1025 bytes are "2 KB"; 1,048,575 bytes give "1024
// KB" and one more gives "1.0 MB".
std::string report_size_text(int64_t bytes) {
  if (bytes < 1048576) return std::to_string((bytes + 1023) / 1024) + " KB";
  return printf_text("%.1f", static_cast<double>(bytes) / 1048576.0) + " MB";
}

Diagnostics collect_diagnostics(Db& db, SystemFacts facts, std::string_view ui_lang, std::string_view created) {
  Diagnostics d;
  d.app_version = kVersion;
  d.facts = std::move(facts);
  // Uses d.facts, not the parameter, whose contents were moved away on the line before. The
  // printer list must be in place here for the installed check.
  d.profiles = read_profiles(db, d.facts);
  // The size comes from SQLite's page figures, not from the file on disk: 256 pages of 4096 bytes
  // make 1,048,576. A failed query gives 0 and thus size 0.
  const int64_t page_count = std::max<int64_t>(query_scalar_i64(db, "PRAGMA page_count"), 0);
  const int64_t page_size = std::max<int64_t>(query_scalar_i64(db, "PRAGMA page_size"), 0);
  d.db_bytes = page_count * page_size;
  d.cheques = query_scalar_i64(db, "SELECT COUNT(*) FROM cheques");
  d.cancelled = query_scalar_i64(db, "SELECT COUNT(*) FROM cheques WHERE is_cancelled = 1");
  d.error_total = query_scalar_i64(db, "SELECT COUNT(*) FROM error_logs");
  d.vouchers = query_count(db, "SELECT COUNT(*) FROM vouchers");
  d.payees = query_count(db, "SELECT COUNT(*) FROM saved_payees");
  d.layouts = count_layouts(db);
  d.theme = read_setting(db, "app_theme").value_or("light");
  d.errors = newest_errors(db);
  d.text = build_report(d, ui_lang, created);
  return d;
}

// The theme has no member of its own here and appears only inside text.
Json diagnostics_json(const Diagnostics& d) {
  Json printers = Json::array();
  if (d.facts.printers.ok())
    for (const auto& p : d.facts.printers.value()) printers.push_back({{"name", p.name}, {"isDefault", p.is_default}});
  Json profiles = Json::array();
  for (const auto& p : d.profiles)
    profiles.push_back({{"name", p.name},
                        {"printerName", p.printer_name},
                        {"feedMode", p.feed_mode},
                        {"paper", p.paper},
                        {"alwaysDialog", p.always_dialog},
                        {"calibrated", p.calibrated},
                        {"isDefault", p.is_default},
                        {"installed", p.installed}});
  Json errors = Json::array();
  for (const auto& e : d.errors) errors.push_back({{"time", e.time}, {"msg", e.msg}});
  Json out;
  out["text"] = d.text;
  out["appVersion"] = d.app_version;
  out["windows"] = d.facts.os;
  out["webview2"] = d.facts.webview;
  out["printers"] = std::move(printers);
  // Null marks a list that was read, which tells an empty printers array on a system without
  // printers from one left empty by an error.
  out["printersError"] = d.facts.printers.ok() ? Json(nullptr) : Json(d.facts.printers.error());
  out["profiles"] = std::move(profiles);
  out["dbBytes"] = d.db_bytes;
  out["cheques"] = d.cheques;
  out["cancelled"] = d.cancelled;
  out["vouchers"] = d.vouchers;
  out["payees"] = d.payees;
  out["layouts"] = d.layouts;
  out["errorTotal"] = d.error_total;
  out["errors"] = std::move(errors);
  return out;
}

}  // namespace vesk
