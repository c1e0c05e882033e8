/*
 * Converts between row indices and row letters, and splits a ball name into its letters and
 * column. Both conversions take their alphabet and base from the same plain flag, so a row only
 * comes back unchanged when the flag is the same both ways. Splitting checks the shape alone;
 * row_of_letters decides later whether the letters name a row.
 */
#include "model/balls/ball_names.h"

#include <cctype>
#include <cstdint>

namespace {

const char kUsual[] = "ABCDEFGHJKLMNPRTUVWY";
const char kPlain[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const char* alphabet(bool plain) { return plain ? kPlain : kUsual; }
int base(bool plain) { return plain ? 26 : 20; }

}  // namespace

std::string row_letters(int row, bool plain_letters) {
  const char* letters = alphabet(plain_letters);
  const int b = base(plain_letters);
  std::string out;
  // Bijective numbering: row 0 is "A", row b - 1 the last single letter,
  // row b "AA".
  for (int64_t n = int64_t(row) + 1; n > 0; n = (n - 1) / b) out.insert(out.begin(), letters[(n - 1) % b]);
  return out;
}

int row_of_letters(const std::string& letters, bool plain_letters) {
  if (letters.empty() || letters.size() > 5) return -1;
  const char* alpha = alphabet(plain_letters);
  const int b = base(plain_letters);
  int64_t n = 0;
  for (char c : letters) {
    const char up = char(std::toupper(static_cast<unsigned char>(c)));
    int digit = -1;
    for (int k = 0; k < b; ++k)
      if (alpha[k] == up) digit = k;
    if (digit < 0) return -1;
    // Adding 1 makes A count as one rather than zero, so "A" and "AA" differ. In base 20, "BA"
    // gives 2, then 2 * 20 + 1 = 41, which is row 40.
    n = n * b + digit + 1;
  }
  return n - 1 > INT32_MAX ? -1 : int(n - 1);
}

bool uses_left_out_letter(const std::string& letters) {
  for (char c : letters) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'I': case 'O': case 'Q': case 'S': case 'X': case 'Z': return true;
      default: break;
    }
  }
  return false;
}

bool split_ball_name(const std::string& name, std::string& letters, int64_t& column) {
  size_t n = 0;
  while (n < name.size() && std::isalpha(static_cast<unsigned char>(name[n]))) ++n;
  const size_t digits = name.size() - n;
  // Nine digits cannot overflow the value, and the outputs are written only once the whole name
  // has passed.
  if (n < 1 || n > 5 || digits < 1 || digits > 9) return false;
  int64_t value = 0;
  for (size_t k = n; k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9') return false;
    value = value * 10 + (name[k] - '0');
  }
  if (value < 1) return false;
  letters = name.substr(0, n);
  column = value;
  return true;
}
