#include "common/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vesk {

namespace {

// The length of the well-formed UTF-8 sequence at s[i] (lead byte >= 0x80), or 0. The same
// strictness as dump()'s decoder: no overlong forms, surrogates or code points past U+10FFFF.
size_t utf8_sequence(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  const unsigned b0 = at(0), b1 = at(1);
  const auto cont = [](unsigned b) { return b >= 0x80 && b <= 0xBF; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(b1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    return b1 >= lo && b1 <= hi && cont(at(2)) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return b1 >= lo && b1 <= hi && cont(at(2)) && cont(at(3)) ? 4 : 0;
  }
  return 0;
}

// Bytes written as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

// Whether all eight bytes are plain: none below 0x20, none a quote or a backslash, none
// 0x80 or above (the usual "has a byte less than / equal to" word tests, exact for existence).
bool plain_word(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  return (((w - ones * 0x20) & ~w & highs) | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\')) |
          (w & highs)) == 0;
}

// How many leading bytes of s are plain, a word at a time.
size_t plain_prefix(const char* s, size_t n) {
  size_t i = 0;
  for (std::uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, s + i, 8);
    if (!plain_word(w)) break;
  }
  while (i < n && kPlain[static_cast<unsigned char>(s[i])]) ++i;
  return i;
}

// Amounts in whole cents below 1e9, the common case, without the general shortest-digits
// search. Below 1e9 two doubles are far closer than a cent, so when c / 100 reads back as the
// value, those digits are the one shortest form: the same text dump() finds. Anything else
// answers null and takes the general path.
char* write_cents(double value, char* p) {
  const double a = std::fabs(value);
  if (!(a > 0 && a < 1e9)) return nullptr;
  const auto cents = static_cast<std::int64_t>(a * 100.0 + 0.5);
  if (static_cast<double>(cents) / 100.0 != a) return nullptr;
  if (value < 0) *p++ = '-';
  p = std::to_chars(p, p + 12, cents / 100).ptr;
  const int frac = static_cast<int>(cents % 100);
  *p++ = '.';
  *p++ = static_cast<char>('0' + frac / 10);
  if (frac % 10 != 0) *p++ = static_cast<char>('0' + frac % 10);
  return p;
}

// The rest of a string from its first byte that is not plain, with the opening quote and the
// bytes before `from` already written and `p` where the next byte goes.
char* put_string_rest(char* p, std::string_view s, size_t from, char* opening_quote) {
  for (size_t i = from; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (kPlain[c]) {
      const size_t n = plain_prefix(s.data() + i, s.size() - i);
      std::memcpy(p, s.data() + i, n);
      p += n;
      i += n;
      continue;
    }
    if (c >= 0x80) {
      const size_t n = utf8_sequence(s, i);
      if (n == 0) {
        // Bad UTF-8 is rare: dump() itself decides how much each U+FFFD replaces. Its text
        // is within the room of the escaped string (a U+FFFD is shorter than an escape).
        const std::string text =
            nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return JsonWriter::put_raw(opening_quote, text);
      }
      std::memcpy(p, s.data() + i, n);
      p += n;
      i += n;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\t': *p++ = 't'; break;
      case '\n': *p++ = 'n'; break;
      case '\f': *p++ = 'f'; break;
      case '\r': *p++ = 'r'; break;
      default: {
        static constexpr char hex[] = "0123456789abcdef";
        const char esc[5] = {'u', '0', '0', hex[c >> 4], hex[c & 15]};
        std::memcpy(p, esc, 5);
        p += 5;
      }
    }
    ++i;
  }
  *p++ = '"';
  return p;
}

}  // namespace


JsonText JsonWriter::take() {
  out_.shrink();
  return std::move(out_);
}

char* JsonWriter::put_string(char* p, std::string_view s) {
  char* const quote = p;
  *p++ = '"';
  const char* in = s.data();
  const size_t n = s.size();
  // Plain texts (nearly all) are checked and copied a word at a time, with loads that may
  // overlap and never reach outside the text; nothing is written past its n bytes.
  size_t i = 0;
  std::uint64_t w;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&w, in + i, 8);
    if (!plain_word(w)) break;
    std::memcpy(p + i, &w, 8);
  }
  if (i < n && i + 8 > n) {
    if (n >= 8) {
      std::memcpy(&w, in + n - 8, 8);
      if (plain_word(w)) std::memcpy(p + n - 8, &w, 8), i = n;
    } else if (n >= 4) {
      std::uint32_t lo, hi;
      std::memcpy(&lo, in, 4);
      std::memcpy(&hi, in + n - 4, 4);
      if (plain_word(lo | std::uint64_t{hi} << 32)) {
        std::memcpy(p, &lo, 4);
        std::memcpy(p + n - 4, &hi, 4);
        i = n;
      }
    } else {
      const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
      // The other five bytes are blanks, which are plain.
      if (plain_word(0x2020202020000000ull | byte(in[0]) | byte(in[n / 2]) << 8 | byte(in[n - 1]) << 16)) {
        p[0] = in[0];
        p[n / 2] = in[n / 2];
        p[n - 1] = in[n - 1];
        i = n;
      }
    }
  }
  if (i == n) {
    p[n] = '"';
    return p + n + 1;
  }
  const size_t plain = i + plain_prefix(in + i, n - i);
  std::memcpy(p + i, in + i, plain - i);
  return put_string_rest(p + plain, s, plain, quote);
}

char* JsonWriter::put_integer(char* p, std::int64_t value) { return std::to_chars(p, p + 24, value).ptr; }

char* JsonWriter::put_real(char* p, double value) {
  if (!std::isfinite(value)) return put_raw(p, "null");
  if (char* end = write_cents(value, p)) return end;
  return nlohmann::detail::to_chars(p, p + kNumberRoom, value);
}

}  // namespace vesk
