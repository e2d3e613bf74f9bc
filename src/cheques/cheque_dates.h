#pragma once
// Date arguments of the register queries.
#include <optional>
#include <string>

#include "common/result.h"

namespace vesk {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// None stays none; blank (after trimming Unicode white space) is none; otherwise the trimmed
// text must have the shape NNNN-NN-NN (any digits: the 31st of February passes), else the
// error "Invalid date: " + the trimmed text.
Result<std::optional<std::string>> parse_date_arg(const std::optional<std::string>& value);

// "%Y-%m-%d" naming a real date; none otherwise.
std::optional<CalendarDate> parse_iso_date(const std::string& text);

// Exactly four, two and two ASCII digits joined by hyphens, naming a real date; none otherwise.
std::optional<CalendarDate> parse_exact_iso_date(const std::string& text);

// Days since 1970-01-01 of a real date (proleptic Gregorian).
long long days_from_civil(const CalendarDate& date);

}  // namespace vesk
