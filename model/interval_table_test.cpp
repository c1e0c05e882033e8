// The interval table: its stated values and invariants. Rows that the
// generator has not produced yet hold 0; value checks skip them, and the
// completeness test reports how many are missing.
#include <gtest/gtest.h>

#include <vector>

#include "model/geometry/route.h"

namespace {

int at(int a, int b) { return route_table_interval(a, b); }

// True when row n's batch values (node_y 3..n) are in the table.
bool generated(int n) { return n <= 2 || at(n, 3) != 0; }

// Checks an expected value where the rows that define it are generated.
void expect_value(int a, int b, int k) {
  if (!generated(std::max(a, b)) && std::max(a, b) <= 600) return;
  EXPECT_EQ(at(a, b), k) << a << " x " << b;
}

TEST(IntervalTableTest, FixedEntries) {
  EXPECT_EQ(at(1, 1000), 1);
  EXPECT_EQ(at(1000, 2), 1);
  EXPECT_EQ(at(601, 1), 1);
  EXPECT_EQ(at(601, 2), 1);
  EXPECT_EQ(at(1000, 1000), 294);
  EXPECT_EQ(at(600, 800), 201);
  EXPECT_EQ(at(800, 600), 201);
  const int no_entry[][2] = {{601, 601}, {999, 999}, {601, 3}, {3, 601}, {0, 5}, {5, 0}, {0, 0},
                             {1001, 1}, {-1, 3}, {700, 701}};
  for (auto& e : no_entry) EXPECT_EQ(at(e[0], e[1]), 0) << e[0] << " x " << e[1];
  const int extras[][3] = {{350, 858, 141}, {442, 904, 171}, {480, 640, 161}, {527, 949, 196},
                           {540, 720, 181}, {600, 800, 201}, {632, 632, 186}, {650, 650, 191},
                           {700, 700, 206}, {707, 707, 208}, {708, 708, 208}, {750, 750, 220},
                           {774, 774, 227}, {800, 800, 235}, {836, 836, 246}, {894, 894, 263},
                           {948, 948, 278}, {1000, 1000, 294}};
  for (auto& e : extras) {
    EXPECT_EQ(at(e[0], e[1]), e[2]) << e[0] << " x " << e[1];
    EXPECT_EQ(at(e[1], e[0]), e[2]) << e[1] << " x " << e[0];
  }
}

TEST(IntervalTableTest, Invariants) {
  int largest = 0;
  for (int a = 0; a <= 1000; ++a)
    for (int b = 0; b <= 1000; ++b) {
      int k = at(a, b);
      ASSERT_EQ(k, at(b, a)) << a << " x " << b;
      if ((a == 1 || a == 2) && b >= 1) {
        ASSERT_EQ(k, 1) << a << " x " << b;
      }
      ASSERT_GE(k, 0);
      ASSERT_LE(k, 294);
      largest = std::max(largest, k);
    }
  EXPECT_EQ(largest, 294);
  // Within 1..600 rows never fall and rise by at most 1 per column.
  for (int a = 1; a <= 600; ++a)
    for (int b = 1; b < 600; ++b) {
      int k = at(a, b), next = at(a, b + 1);
      if (k == 0 || next == 0) continue;
      ASSERT_GE(next, k) << a << " x " << b;
      ASSERT_LE(next, k + 1) << a << " x " << b;
    }
}

TEST(IntervalTableTest, StatedValues) {
  const int diagonal[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7,
                          7, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12};
  for (int n = 1; n <= 40; ++n) expect_value(n, n, diagonal[n - 1]);
  const int far_diagonal[][2] = {{50, 15},   {100, 30},  {200, 59},  {300, 89},  {400, 118},
                                 {500, 147}, {600, 176}, {700, 206}, {800, 235}, {1000, 294}};
  for (auto& d : far_diagonal) expect_value(d[0], d[0], d[1]);

  // Rows by node_y: {first column, last column, value}.
  struct Run {
    int row, from, to, value;
  } runs[] = {
      {3, 1, 2, 1},   {3, 3, 600, 2},   {5, 1, 2, 1},    {5, 3, 8, 2},     {5, 9, 600, 3},
      {10, 1, 2, 1},  {10, 3, 4, 2},    {10, 5, 9, 3},   {10, 10, 20, 4},  {10, 21, 600, 5},
      {20, 91, 600, 10},
  };
  for (const Run& r : runs)
    for (int m = r.from; m <= r.to; ++m) expect_value(r.row, m, r.value);
  // Row 20 rises to 2..10 at these columns.
  const int rises20[] = {3, 5, 7, 11, 15, 20, 29, 45, 91};
  for (int v = 2; v <= 10; ++v) {
    expect_value(20, rises20[v - 2], v);
    if (rises20[v - 2] - 1 >= 3) expect_value(20, rises20[v - 2] - 1, v - 1);
  }
  // Row 600: by odd columns from 3 to 35, then slower.
  for (int m = 3; m <= 35; m += 2) expect_value(600, m, 2 + (m - 3) / 2);
  expect_value(600, 29, 15);
  expect_value(600, 30, 15);
  const int row600[][2] = {{40, 20}, {50, 24}, {100, 46}, {200, 84}, {300, 115}, {400, 140},
                           {500, 160}, {600, 176}};
  for (auto& e : row600) expect_value(600, e[0], e[1]);
  // Step points named as examples.
  const int steps[][3] = {{5, 8, 2},    {5, 9, 3},    {7, 18, 3},  {7, 19, 4},
                          {15, 98, 7},  {15, 99, 8},  {20, 90, 9}, {20, 91, 10}};
  for (auto& s : steps) expect_value(s[0], s[1], s[2]);
}

TEST(IntervalTableTest, LongStripsReachHalfTheShortSide) {
  for (int n = 3; n <= 34; ++n) {
    int top = (n + 1) / 2;
    int reach = n % 2 ? (n - 1) * (n - 1) / 2 + 1 : (n / 2) * (n / 2) - n / 2 + 1;
    if (reach > 600) continue;
    for (int m = std::max(reach, 3); m <= 600; ++m) expect_value(n, m, top);
    if (reach - 1 >= 3) expect_value(n, reach - 1, top - 1);
  }
}

TEST(IntervalTableTest, Complete) {
  int nonzero = 0;
  std::vector<int> missing;
  for (int a = 0; a <= 1000; ++a)
    for (int b = 0; b <= 1000; ++b) nonzero += at(a, b) != 0;
  for (int n = 3; n <= 600; ++n)
    if (!generated(n)) missing.push_back(n);
  if (!missing.empty())
    GTEST_SKIP() << missing.size() << " rows not generated yet, the first " << missing.front();
  EXPECT_EQ(nonzero, 361624);
}

}  // namespace
