#include "model/balls/board_length.h"

#include <algorithm>

namespace {

// Nanometres per unit, as a power of ten; -1 for an unknown unit.
int unit_exponent(const std::string& unit) {
  if (unit == "mm") return 6;
  if (unit == "um" || unit == "\xC2\xB5m") return 3;  // "µm" in UTF-8
  return -1;
}

}  // namespace

std::string parse_board_length(const std::string& number, const std::string& unit, int64_t& nm) {
  const int exponent = unit_exponent(unit);
  if (exponent < 0) return "unit \"" + unit + "\" is neither mm nor um";
  int64_t value = 0;
  int digits = 0, after_point = -1;  // digits read after the point; -1 before it
  for (char c : number) {
    if (c == '.' && after_point < 0) {
      after_point = 0;
      continue;
    }
    if (c < '0' || c > '9') return "\"" + number + "\" is not a decimal number";
    ++digits;
    if (after_point >= 0) ++after_point;
    // A digit past the nanometre must be 0; it scales nothing.
    if (after_point > exponent) {
      if (c != '0') return number + " " + unit + " is not a whole number of nanometres";
      continue;
    }
    value = value * 10 + (c - '0');
    if (value > kMaxBoardLengthNm) return number + " " + unit + " is longer than a metre";
  }
  if (digits == 0) return "\"" + number + "\" is not a decimal number";
  for (int e = after_point < 0 ? 0 : std::min(after_point, exponent); e < exponent; ++e) {
    value *= 10;
    if (value > kMaxBoardLengthNm) return number + " " + unit + " is longer than a metre";
  }
  if (value == 0) return number + " " + unit + " is not a positive length";
  nm = value;
  return std::string();
}
