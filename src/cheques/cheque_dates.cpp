/*
 * Checks query bounds by shape alone and hands back their text, while two calendar parsers also
 * prove that the day exists and yield numbers. The exact parser screens the layout, then relies on
 * the lenient one for month lengths and leap years. The day count checks nothing itself and
 * expects a date that a parser accepted.
 */
#include "cheques/cheque_dates.h"


#include "common/text.h"

namespace vesk {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

Result<std::optional<std::string>> parse_date_arg(const std::optional<std::string>& value) {
  if (!value) return std::optional<std::string>();
  std::string trimmed(trim_unicode(*value));
  if (trimmed.empty()) return std::optional<std::string>();
  bool shaped = trimmed.size() == 10;
  for (size_t i = 0; shaped && i < 10; ++i)
    shaped = (i == 4 || i == 7) ? trimmed[i] == '-' : is_digit(trimmed[i]);
  if (!shaped) return make_error("Invalid date: " + trimmed);
  return std::optional<std::string>(std::move(trimmed));
}

std::optional<CalendarDate> parse_iso_date(const std::string& text) {
  // Year, month and day numbers joined by hyphens; the numbers may have fewer digits
  // ("2024-1-5"), as the "%Y-%m-%d" pattern allows.
  CalendarDate d;
  int* parts[] = {&d.year, &d.month, &d.day};
  size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (pos >= text.size() || text[pos] != '-') return std::nullopt;
      ++pos;
    }
    bool negative = false;
    if (k == 0 && pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative = text[pos] == '-';
      ++pos;
    }
    size_t start = pos;
    long v = 0;
    // Digits beyond the cap stay unread and fail the next hyphen or end test, as the 3 in
    // "2024-123-1" does.
    while (pos < text.size() && is_digit(text[pos]) && pos - start < (k == 0 ? 6u : 2u))
      v = v * 10 + (text[pos++] - '0');
    if (pos == start) return std::nullopt;
    *parts[k] = static_cast<int>(negative ? -v : v);
  }
  if (pos != text.size()) return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  int last = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  if (d.day > last) return std::nullopt;
  return d;
}

std::optional<CalendarDate> parse_exact_iso_date(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // The lenient parser takes a signed year, so without this test "+202-01-01" would pass.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_digit(text[i])) return std::nullopt;
  }
  return parse_iso_date(text);
}

long long days_from_civil(const CalendarDate& date) {
  // Years start in March here, which puts the leap day last. For 1970-01-01: y 1969, era 4, yoe
  // 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  long long y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounds down for negative years too: y = -1 gives era -1 and yoe 399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long mp = (date.month + 9) % 12;
  long long doy = (153 * mp + 2) / 5 + date.day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace vesk
