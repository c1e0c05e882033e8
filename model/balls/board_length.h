// Board lengths as a map gives them ("0.8 mm", "150 um"), read exactly into
// whole nanometres: decimal text is scaled by moving its point, never
// through a binary fraction, so 0.8 mm is 800000 nm and not 799999.
#pragma once

#include <cstdint>
#include <string>

// The largest length a map may give: one metre. Far beyond any package, and
// small enough that sums and products of a few lengths stay exact in 64 bits.
constexpr int64_t kMaxBoardLengthNm = 1000000000;

// Reads `number` (digits with at most one decimal point, such as "0.8",
// "1", ".25") in `unit` ("mm", "um" or "µm") into nm. Returns an empty
// string, or why the text is no positive length: not a decimal number, an
// unknown unit, zero, finer than a nanometre ("0.0000001 mm") or above a
// metre.
std::string parse_board_length(const std::string& number, const std::string& unit, int64_t& nm);
