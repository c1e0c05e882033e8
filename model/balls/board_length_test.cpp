/*
 * Runs one table of accepted and refused lengths through parse_board_length. Accepted rows must
 * give the exact nanometres and an empty message, refused ones a message of any wording.
 */
#include "model/balls/board_length.h"

#include <gtest/gtest.h>

TEST(BoardLength, DecimalTextIsReadExactlyIntoNanometres) {
  struct Case {
    const char* number;
    const char* unit;
    int64_t nm;  // 0: refused
  } cases[] = {
      {"0.8", "mm", 800000},      {"1", "mm", 1000000},        {".25", "mm", 250000},
      {"0.65", "mm", 650000},     {"150", "um", 150000},       {"0.5", "um", 500},
      {"12.5", "\xC2\xB5m", 12500}, {"0.0010000", "mm", 1000}, {"0.000001", "mm", 1},
      {"1000", "mm", 1000000000}, {"007.10", "mm", 7100000},
      {"0.0000001", "mm", 0},     {"0.1234567", "um", 0},      {"1000.000001", "mm", 0},
      {"0", "mm", 0},             {"0.000", "um", 0},          {"1e3", "mm", 0},
      {"-0.8", "mm", 0},          {"1.2.3", "mm", 0},          {".", "mm", 0},
      {"", "mm", 0},              {"0.8", "cm", 0},            {"0.8", "", 0},
      {"99999999999999999999", "um", 0},
  };
  for (const Case& c : cases) {
    // No length is negative, so -1 still standing after a refusal shows that the output was left
    // untouched. Trailing zeros finer than a nanometre are accepted, as in "0.0010000" mm, which
    // is 1000 nm.
    int64_t nm = -1;
    const std::string problem = parse_board_length(c.number, c.unit, nm);
    if (c.nm > 0) {
      EXPECT_EQ(problem, "") << c.number << " " << c.unit;
      EXPECT_EQ(nm, c.nm) << c.number << " " << c.unit;
    } else {
      EXPECT_NE(problem, "") << c.number << " " << c.unit;
      EXPECT_EQ(nm, -1) << c.number << " " << c.unit;
    }
  }
}
