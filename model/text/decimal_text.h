// Numbers as the route file writes them, formatted without a stream.
//
// The route file holds signed integers and doubles in the stream's default
// format (general notation, at most 6 significant digits, exact ties rounded
// to even as the C library's printf rounds them). Its doubles are always
// halves of integers (midpoints) or the constant 0.25, so the common case is
// formatted by hand; anything else goes through std::to_chars, which is
// specified to give printf's "%.6g" text.
//
// Each function writes at most kMaxNumberText bytes at `out` and returns the
// end of what it wrote. No terminating zero.
#pragma once

#include <cstdint>

constexpr int kMaxNumberText = 32;

// A signed decimal integer, as the stream writes it.
char* append_integer(char* out, int64_t value);

// twice / 2 (exact as a double for |twice| < 2^53) in the stream's default
// floating-point format: 3 -> "1.5", 4 -> "2", 200001 -> "100000",
// 3000000 -> "1.5e+06".
char* append_half(char* out, int64_t twice);

// Any double in the stream's default floating-point format ("%.6g").
char* append_general(char* out, double value);
