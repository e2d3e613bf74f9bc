/*
 * Writes instants as local RFC 3339 text and reads such text back. Reading tries the form with an
 * offset first, which names an instant by itself, and then a plain local date-time, which has to
 * be matched against the zone's rules. Both go through Reader and read_date_time, which check the
 * syntax and ranges before any calendar arithmetic, and both must use up the whole text. The local
 * zone comes from localtime_r, so results follow the process's time zone setting.
 */
#include "common/rfc3339.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace vesk {

namespace {

using Clock = std::chrono::system_clock;

std::tm local_tm(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Splits a time point into whole seconds (floored) and the nanoseconds past them.
void split(Clock::time_point when, std::time_t& secs, long& nanos) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  long long s = ns / 1000000000LL;
  long long r = ns % 1000000000LL;
  // Division truncates toward zero, so times before 1970 need a step down: -1 ns gives s = 0 and r
  // = -1, which becomes second -1 with 999999999 ns.
  if (r < 0) {
    r += 1000000000LL;
    s -= 1;
  }
  secs = static_cast<std::time_t>(s);
  nanos = static_cast<long>(r);
}

}  // namespace

std::string format_rfc3339(Clock::time_point when) {
  std::time_t secs;
  long nanos;
  split(when, secs, nanos);
  const std::tm tm = local_tm(secs);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                        tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out(buf, static_cast<size_t>(n));
  if (nanos != 0) {
    if (nanos % 1000000 == 0) {
      n = std::snprintf(buf, sizeof buf, ".%03ld", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      n = std::snprintf(buf, sizeof buf, ".%06ld", nanos / 1000);
    } else {
      n = std::snprintf(buf, sizeof buf, ".%09ld", nanos);
    }
    out.append(buf, static_cast<size_t>(n));
  }
  const long offset = tm.tm_gmtoff;
  // The sign is written separately, so the division works on the magnitude: an offset of -12600
  // seconds is 210 minutes and prints as "-03:30".
  const long abs_min = (offset < 0 ? -offset : offset) / 60;
  n = std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", offset < 0 ? '-' : '+', abs_min / 60, abs_min % 60);
  out.append(buf, static_cast<size_t>(n));
  return out;
}

std::string now_rfc3339() { return format_rfc3339(Clock::now()); }

namespace {

struct DateTimeFields {
  std::tm tm{};
  long nanos = 0;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool done() const { return pos_ == text_.size(); }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Exactly `width` digits.
  bool number(int width, int& out) {
    // A failed read leaves pos_ where it was, though `out` may already hold part of a number.
    if (text_.size() - pos_ < static_cast<std::size_t>(width)) return false;
    out = 0;
    for (int i = 0; i < width; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    pos_ += width;
    return true;
  }
  // One or more digits after a '.', kept to nanoseconds.
  bool fraction(long& nanos) {
    std::size_t digits = 0;
    long value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Digits past the ninth are consumed but dropped, which also keeps `value` from overflowing.
      // Shorter fractions are scaled up below: ".5" gives 5, then 500000000.
      if (digits < 9) value = value * 10 + (text_[pos_] - '0');
      ++digits;
      ++pos_;
    }
    if (digits == 0) return false;
    for (std::size_t d = digits; d < 9; ++d) value *= 10;
    nanos = value;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Date, separator, time and optional fraction; `separators` lists the accepted separators.
bool read_date_time(Reader& r, std::string_view separators, DateTimeFields& out) {
  int y, mo, d, h, mi, s;
  if (!r.number(4, y) || !r.take('-') || !r.number(2, mo) || !r.take('-') || !r.number(2, d)) return false;
  bool separated = false;
  // The short-circuit stops taking once one separator has matched, so two in a row are not
  // accepted.
  for (char c : separators) separated = separated || r.take(c);
  if (!separated) return false;
  if (!r.number(2, h) || !r.take(':') || !r.number(2, mi) || !r.take(':') || !r.number(2, s)) return false;
  if (r.take('.') && !r.fraction(out.nanos)) return false;
  // The month is tested before days_in_month uses it as an array index. A leap second, written as
  // 60, is refused.
  if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  out.tm.tm_year = y - 1900;
  out.tm.tm_mon = mo - 1;
  out.tm.tm_mday = d;
  out.tm.tm_hour = h;
  out.tm.tm_min = mi;
  out.tm.tm_sec = s;
  return true;
}

Clock::time_point at(std::time_t secs, long nanos) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(secs) +
                                                                        std::chrono::nanoseconds(nanos)));
}

std::optional<Clock::time_point> with_offset(std::string_view text) {
  Reader r(text);
  DateTimeFields f;
  if (!read_date_time(r, "Tt ", f)) return std::nullopt;
  long offset = 0;
  if (!r.take('Z') && !r.take('z')) {
    const bool minus = r.take('-');
    if (!minus && !r.take('+')) return std::nullopt;
    int oh, om;
    if (!r.number(2, oh) || !r.take(':') || !r.number(2, om) || oh > 23 || om > 59) return std::nullopt;
    offset = (oh * 3600L + om * 60L) * (minus ? -1 : 1);
  }
  if (!r.done()) return std::nullopt;
  // timegm reads the fields as if they were UTC, and taking the offset away gives the true
  // instant: 14:05:07+05:30 less 19800 seconds is 08:35:07 UTC.
  return at(timegm(&f.tm) - offset, f.nanos);
}

// The one instant whose local wall-clock reading is `f`, or nothing in a gap or an overlap.
std::optional<Clock::time_point> local_instant(DateTimeFields f) {
  const std::time_t wall = timegm(&f.tm);
  // Any instant that reads `wall` lies within a day of it; the zone's offsets near it are the candidates.
  std::vector<std::time_t> found;
  for (std::time_t probe : {wall - 86400, wall, wall + 86400}) {
    const std::tm near = local_tm(probe);
    const std::time_t candidate = wall - near.tm_gmtoff;
    std::tm back = local_tm(candidate);
    // A candidate counts only if it reads back as the same wall time. Where clocks go from +01:00
    // to +02:00 at 02:00, 02:30 does not exist: the candidates read back as 03:30 and 01:30, and
    // none is kept. When they go back, 02:30 fits both offsets, so two are kept and the text is
    // refused as ambiguous.
    if (timegm(&back) != wall) continue;
    // Away from a change of offset the three probes yield the same candidate, which must be
    // counted once or the size test below would fail.
    bool seen = false;
    for (std::time_t t : found) seen = seen || t == candidate;
    if (!seen) found.push_back(candidate);
  }
  if (found.size() != 1) return std::nullopt;
  return at(found.front(), f.nanos);
}

}  // namespace

std::optional<Clock::time_point> parse_creation_time(std::string_view text) {
  if (auto instant = with_offset(text)) return instant;
  // A new Reader starts again from the first character, since the failed attempt may have read
  // most of the text.
  Reader r(text);
  DateTimeFields f;
  if (!read_date_time(r, "T ", f) || !r.done()) return std::nullopt;
  return local_instant(f);
}

}  // namespace vesk
