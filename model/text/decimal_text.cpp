#include "model/text/decimal_text.h"

#include <charconv>
#include <cstring>

namespace {

// "0000".."9999", four digits per table read: most coordinates of a route
// file have at most four digits and take one read and one 4-byte copy. Four
// spare bytes let a shorter number copy 4 bytes from within its entry's end.
struct FourDigits {
  char text[4 * 10000 + 4];
  constexpr FourDigits() : text() {
    for (int i = 0; i < 10000; ++i) {
      text[4 * i] = char('0' + i / 1000);
      text[4 * i + 1] = char('0' + i / 100 % 10);
      text[4 * i + 2] = char('0' + i / 10 % 10);
      text[4 * i + 3] = char('0' + i % 10);
    }
  }
};
constexpr FourDigits kFourDigits;

// v < 10000 without leading zeros. Writes 4 bytes, keeps the first n.
char* append_small(char* out, uint32_t v) {
  const int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
  std::memcpy(out, kFourDigits.text + 4 * v + 4 - n, 4);
  return out + n;
}

// v < 10000 with leading zeros, exactly four digits.
char* append_four(char* out, uint32_t v) {
  std::memcpy(out, kFourDigits.text + 4 * v, 4);
  return out + 4;
}

char* append_unsigned(char* out, uint64_t v) {
  if (v < 10000) return append_small(out, uint32_t(v));
  if (v < 100000000) return append_four(append_small(out, uint32_t(v / 10000)), uint32_t(v % 10000));
  const uint64_t low = v % 100000000;
  out = append_unsigned(out, v / 100000000);
  out = append_four(out, uint32_t(low / 10000));
  return append_four(out, uint32_t(low % 10000));
}

}  // namespace

char* append_integer(char* out, int64_t value) {
  if (value < 0) {
    *out++ = '-';
    return append_unsigned(out, 0 - uint64_t(value));
  }
  return append_unsigned(out, uint64_t(value));
}

char* append_half(char* out, int64_t twice) {
  const uint64_t magnitude = twice < 0 ? 0 - uint64_t(twice) : uint64_t(twice);
  const uint64_t whole = magnitude >> 1;
  const bool half = magnitude & 1;
  if (whole >= 1000000) return append_general(out, double(twice) * 0.5);
  if (twice < 0) *out++ = '-';
  if (whole < 100000) {
    // At most 5 digits before the point and one after: exact in 6 digits.
    out = append_unsigned(out, whole);
    if (half) {
      out[0] = '.';
      out[1] = '5';
      out += 2;
    }
    return out;
  }
  // Six integer digits leave no room for the ".5": an exact tie, rounded to
  // the even neighbour; 999999.5 carries into 1e+06.
  const uint64_t rounded = whole + (half && (whole & 1));
  if (rounded == 1000000) {
    std::memcpy(out, "1e+06", 5);
    return out + 5;
  }
  return append_unsigned(out, rounded);
}

char* append_general(char* out, double value) {
  return std::to_chars(out, out + kMaxNumberText, value, std::chars_format::general, 6).ptr;
}
