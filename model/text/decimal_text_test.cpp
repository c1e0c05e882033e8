/*
 * Checks the hand-written number formatting against a default std::ostringstream, whose output is
 * the reference. Small wrappers turn the raw-buffer functions into strings, so each test can
 * compare text with text. Fixed tables pin down the edge cases, and seeded random sweeps cover the
 * ranges between them.
 */
#include "model/text/decimal_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

// What the stream writes with its default settings: the reference.
template <class T>
std::string streamed(T v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string half_text(int64_t twice) {
  char buf[kMaxNumberText];
  // The formatter returns the end of its text and writes no terminator, so the string is built
  // from the pointer pair; spare bytes copied past that end are left out.
  return std::string(buf, append_half(buf, twice));
}

std::string integer_text(int64_t v) {
  char buf[kMaxNumberText];
  return std::string(buf, append_integer(buf, v));
}

std::string general_text(double v) {
  char buf[kMaxNumberText];
  return std::string(buf, append_general(buf, v));
}

TEST(DecimalTextTest, HalvesAsTheStreamWritesThem) {
  struct Case {
    int64_t twice;
    const char* text;
  };
  // Whole and half values, the six-digit rounding (ties to even) and its
  // carry into the exponent form, and the extremes of two 32-bit sums.
  const Case cases[] = {
      {0, "0"},          {1, "0.5"},         {-1, "-0.5"},        {4, "2"},
      {9, "4.5"},        {199999, "99999.5"}, {200000, "100000"},  {200001, "100000"},
      {200003, "100002"}, {-200003, "-100002"}, {1999997, "999998"}, {1999999, "1e+06"},
      {-1999999, "-1e+06"}, {2000000, "1e+06"}, {3000000, "1.5e+06"}, {2000010, "1e+06"},
      {2000011, "1.00001e+06"}, {4294967294, "2.14748e+09"}, {-4294967296, "-2.14748e+09"},
  };
  // Ties go to the even neighbour: 200001 is 100000.5 and stays 100000, while 200003 is 100001.5
  // and becomes 100002.
  for (const Case& c : cases) {
    EXPECT_EQ(half_text(c.twice), c.text) << c.twice;
    EXPECT_EQ(half_text(c.twice), streamed(double(c.twice) * 0.5)) << c.twice;
  }
}

TEST(DecimalTextTest, HalvesMatchTheStreamAcrossEveryDigitBoundary) {
  // Every value within 50 of each power of ten up to 10^10 (both signs),
  // then random sums of two 32-bit coordinates.
  for (int64_t power = 1; power <= 20000000000; power *= 10)
    for (int64_t twice = power - 50; twice <= power + 50; ++twice)
      for (int64_t v : {twice, -twice}) ASSERT_EQ(half_text(v), streamed(double(v) * 0.5)) << v;
  std::mt19937_64 rng(12);
  std::uniform_int_distribution<int64_t> any(-4294967296, 4294967294);
  // Halved, this range reaches 2000000 either way, so it crosses the switches at 100000 and
  // 1000000 that the wide range rarely lands near.
  std::uniform_int_distribution<int64_t> near(-4000000, 4000000);
  for (int i = 0; i < 200000; ++i) {
    int64_t v = i % 2 ? any(rng) : near(rng);
    ASSERT_EQ(half_text(v), streamed(double(v) * 0.5)) << v;
  }
}

TEST(DecimalTextTest, IntegersAsTheStreamWritesThem) {
  // The minimum has no positive int64_t counterpart, so it exercises the negation done in unsigned
  // arithmetic.
  const int64_t edges[] = {0, 1, -1, 9, 10, 99, 100, -100, 2147483647, -2147483648,
                           std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  for (int64_t v : edges) EXPECT_EQ(integer_text(v), streamed(v)) << v;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    // Shifting by 0 to 63 bits varies the magnitude, giving short numbers as well as 19-digit
    // ones.
    int64_t v = int64_t(rng()) >> (rng() % 64);
    ASSERT_EQ(integer_text(v), streamed(v)) << v;
  }
}

TEST(DecimalTextTest, GeneralDoublesAsTheStreamWritesThem) {
  // 0.0001 stays in fixed notation while 0.00001 becomes 1e-05, and negative zero keeps its sign.
  const double values[] = {0.25, 99999.95, 999999.5, 0.0001, 0.00001, 123456789.0, -0.0, 1e300,
                           1e-300, 2.5e-5, 0.1, 1.0 / 3};
  for (double v : values) EXPECT_EQ(general_text(v), streamed(v)) << v;
}

}  // namespace
