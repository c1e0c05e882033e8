// Row letters of ball names. Vendors letter rows A, B, ..., Y, then AA, AB,
// ..., leaving out I, O, Q, S, X and Z (easily misread): a bijective
// base-20 numbering of the row index. Files that use a left-out letter are
// read with the plain alphabet A..Z, base 26.
#pragma once

#include <cstdint>
#include <string>

// The letters of row `row` (0 = A).
std::string row_letters(int row, bool plain_letters);
// The row index of `letters` (upper or lower case), or -1 when they are not
// a row of that lettering (a left-out letter, say, or too many letters).
int row_of_letters(const std::string& letters, bool plain_letters);
// Whether `letters` hold a letter the usual lettering leaves out.
bool uses_left_out_letter(const std::string& letters);
// Splits a ball name ("AA12", "c7") into its row letters and its column
// number (from 1): false when it is not one to five letters followed by a
// column number of one to nine digits, at least 1.
bool split_ball_name(const std::string& name, std::string& letters, int64_t& column);
