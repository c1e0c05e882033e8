// The interval table against the flow backend's own search: wherever both
// are defined, the smallest interval at which every node escapes (max flow)
// equals the rule backend's batch value that the table holds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "flow/network_flow.h"
#include "model/geometry/route.h"

namespace {

// Runs the search with its probe lines captured, so that the test output
// stays readable.
int searched(int nx, int ny) {
  testing::internal::CaptureStdout();
  int k = network_flow_interval(nx, ny);
  testing::internal::GetCapturedStdout();
  return k;
}

void expect_search_matches_table(const std::vector<std::pair<int, int>>& sizes) {
  for (auto [nx, ny] : sizes) {
    int table = route_table_interval(nx, ny);
    ASSERT_NE(table, 0) << nx << " x " << ny << " is not in the table";
    EXPECT_EQ(searched(nx, ny), table) << nx << " x " << ny;
  }
}

TEST(IntervalCrossCheck, EveryArrayUpTo12By12) {
  std::vector<std::pair<int, int>> sizes;
  for (int nx = 1; nx <= 12; ++nx)
    for (int ny = 1; ny <= 12; ++ny) sizes.emplace_back(nx, ny);
  expect_search_matches_table(sizes);
}

TEST(IntervalCrossCheck, SquaresUpTo32) {
  std::vector<std::pair<int, int>> sizes;
  for (int n = 13; n <= 32; ++n) sizes.emplace_back(n, n);
  expect_search_matches_table(sizes);
}

// The columns where rows 3 to 20 rise, and the column before each, up to 99.
TEST(IntervalCrossCheck, RowStepsUpTo99) {
  std::vector<std::pair<int, int>> sizes;
  for (int n = 3; n <= 20; ++n)
    for (int m = n + 1; m <= 99; ++m)
      if (route_table_interval(n, m) == route_table_interval(n, m - 1) + 1) {
        if (m - 1 > 12) sizes.emplace_back(n, m - 1);
        if (m > 12) sizes.emplace_back(n, m);
      }
  ASSERT_FALSE(sizes.empty());
  expect_search_matches_table(sizes);
}

TEST(IntervalCrossCheck, ListedArrays) {
  expect_search_matches_table({{14, 15}, {14, 19}, {15, 20}, {15, 26}, {17, 23}, {14, 29},
                               {14, 31}, {16, 30}, {16, 31}, {14, 39}, {20, 33}, {24, 31},
                               {25, 31}, {26, 30}, {25, 33}, {31, 33}});
}

}  // namespace
