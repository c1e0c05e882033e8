#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

// interval[n][m] for every line of a batch text.
std::map<std::pair<int, int>, int> parse_batch(const std::string& text) {
  std::map<std::pair<int, int>, int> out;
  std::istringstream in(text);
  int n, m, k;
  while (in >> n >> m >> k) out[{n, m}] = k;
  return out;
}

TEST(Batch, SmallRows) {
  EXPECT_EQ(batch_text(3, 5, RuleEngine::reference),
            "3\t3\t2\n4\t3\t2\n4\t4\t2\n5\t3\t2\n5\t4\t2\n5\t5\t2\n");
  EXPECT_EQ(batch_text(7, 7, RuleEngine::reference),
            "7\t3\t2\n7\t4\t2\n7\t5\t2\n7\t6\t3\n7\t7\t3\n");
}

TEST(Batch, EmptyRanges) {
  RouteRuleBasedImpl r(RuleEngine::reference);
  OutputCapture out;
  r.set_output(out.file());
  r.compute_batch(9, 4);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(r.node_x, 9);
  r.compute_batch(1, 2);
  EXPECT_EQ(out.text(), "");
}

TEST(Batch, MatchesTheKnownIntervals) {
  auto table = parse_batch(batch_text(3, 40, RuleEngine::reference));
  const int diagonal[41] = {0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4,  4,  4,  5,  5,  5,  5,  6,  6,  6, 7,
                            7, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12};
  for (int n = 3; n <= 40; ++n) EXPECT_EQ((table[{n, n}]), diagonal[n]) << n;
  EXPECT_EQ((table[{3, 3}]), 2);
  for (int m = 3; m <= 5; ++m) EXPECT_EQ((table[{5, m}]), 2) << m;
  const int row10[] = {2, 2, 3, 3, 3, 3, 3, 4};  // node_y = 3..10
  for (int m = 3; m <= 10; ++m) EXPECT_EQ((table[{10, m}]), row10[m - 3]) << m;
  EXPECT_EQ(table.size(), size_t(38 * 39 / 2));
}

TEST(IntervalSearch, WindowOfLargeArray) {
  int est, lo, hi;
  RouteRuleBasedImpl::search_window(601, 601, est, lo, hi);
  EXPECT_EQ(est, 174);
  EXPECT_EQ(lo, 167);
  EXPECT_EQ(hi, 181);
  EXPECT_EQ((lo + hi) >> 1, 174);
  EXPECT_EQ(174 * 602, 104748);
}

TEST(IntervalSearch, WindowNeverBelowOne) {
  for (int n = 3; n <= 8; ++n)
    for (int m = 3; m <= 8; ++m) {
      int est, lo, hi;
      RouteRuleBasedImpl::search_window(n, m, est, lo, hi);
      EXPECT_GE(lo, 1) << n << "x" << m;
      EXPECT_GE(hi, lo) << n << "x" << m;
    }
}

TEST(IntervalSearch, PrintsEveryProbeAndTakesTheSmallestPass) {
  // The table has no entry here, so the search runs (3x3: window 1..11).
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(3, 3);
  OutputCapture out;
  r.set_output(out.file());
  r.compute_grid_size();
  if (route_table_interval(3, 3) != 0) GTEST_SKIP() << "interval table filled";
  EXPECT_EQ(out.text(),
            "Checking 6 24x24... True\nChecking 3 12x12... True\n"
            "Checking 2 8x8... True\nChecking 1 4x4... False\n");
  EXPECT_EQ(r.max_x, 8);
  EXPECT_EQ(r.grid_y, 9);
}

TEST(IntervalSearch, CheckAtAGivenInterval) {
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(10, 10);
  EXPECT_FALSE(r.check_d(3));
  EXPECT_TRUE(r.check_d(4));
  EXPECT_EQ(r.max_x, 44);
  EXPECT_EQ(r.grid_x, 45);
}

}  // namespace
