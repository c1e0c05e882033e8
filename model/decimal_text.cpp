#include "model/decimal_text.h"

#include <charconv>
#include <cstring>

namespace {

// "00".."99": two digits per division halves the divisions of the hot loop.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

int digit_count(uint64_t v) {
  int n = 1;
  while (v >= 100) {
    v /= 100;
    n += 2;
  }
  return v >= 10 ? n + 1 : n;
}

char* append_unsigned(char* out, uint64_t v) {
  const int n = digit_count(v);
  char* p = out + n;
  while (v >= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs.text + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs.text + 2 * v, 2);
  } else {
    *--p = char('0' + v);
  }
  return out + n;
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
