/*
 * Checks the row lettering in both directions against fixed pairs around the points where a letter
 * is added, then by a round trip over many rows. The second test covers letters that only the
 * plain alphabet holds, and input that names no row.
 */
#include "model/balls/ball_names.h"

#include <gtest/gtest.h>

TEST(BallNames, RowsAreLetteredBijectivelyWithOrWithoutTheLeftOutLetters) {
  struct Case {
    int row;
    bool plain;
    const char* letters;
  } cases[] = {
      {0, false, "A"},   {7, false, "H"},   {8, false, "J"},    {13, false, "P"},  {19, false, "Y"},
      {20, false, "AA"}, {21, false, "AB"}, {39, false, "AY"},  {40, false, "BA"}, {419, false, "YY"},
      {420, false, "AAA"}, {8, true, "I"},  {25, true, "Z"},    {26, true, "AA"},  {701, true, "ZZ"},
      {702, true, "AAA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row_letters(c.row, c.plain), c.letters) << c.row;
    EXPECT_EQ(row_of_letters(c.letters, c.plain), c.row) << c.letters;
  }
  // The range reaches four-letter rows in both letterings: they begin at row 8420 in base 20 and
  // at row 18278 in base 26.
  for (int plain = 0; plain < 2; ++plain)
    for (int row = 0; row < 20000; ++row) ASSERT_EQ(row_of_letters(row_letters(row, plain), plain), row);
}

TEST(BallNames, LeftOutLettersAreReadOnlyWithThePlainAlphabet) {
  for (const char* letters : {"I", "O", "Q", "S", "X", "Z", "AI", "zA"}) {
    EXPECT_TRUE(uses_left_out_letter(letters)) << letters;
    EXPECT_EQ(row_of_letters(letters, false), -1) << letters;
    EXPECT_GE(row_of_letters(letters, true), 0) << letters;
  }
  EXPECT_FALSE(uses_left_out_letter("ABY"));
  EXPECT_EQ(row_of_letters("ab", false), 21);  // either case
  EXPECT_EQ(row_of_letters("A1", false), -1);
  EXPECT_EQ(row_of_letters("", false), -1);
  EXPECT_EQ(row_of_letters("AAAAAA", false), -1);  // beyond the rows any package has
}
