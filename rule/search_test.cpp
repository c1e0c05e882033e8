/*
 * Tests how intervals are found, in the batch table and in the bisection. The batch tests compare
 * printed lines with fixed values. The search tests check the window by itself, then replay the
 * bisection with separate solvers and compare the text and final grid. One further test solves
 * straight after a search and compares the whole outcome with a solver that never searched, so
 * state left over from a probe would show up as a difference.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

// interval[n][m] for every line of a batch text.
std::map<std::pair<int, int>, int> parse_batch(const std::string& text) {
  // A repeated pair keeps its last interval, and reading stops at the first token that is not an
  // integer.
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
  // No row runs, yet node_x is the loop variable itself and so is left at the start value 9.
  r.compute_batch(9, 4);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(r.node_x, 9);
  r.compute_batch(1, 2);
  EXPECT_EQ(out.text(), "");
}

TEST(Batch, MatchesTheKnownIntervals) {
  auto table = parse_batch(batch_text(3, 40, RuleEngine::reference));
  // Indexed by n directly; entries 0 to 2 only pad the array, since the comparison starts at row
  // 3.
  const int diagonal[41] = {0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4,  4,  4,  5,  5,  5,  5,  6,  6,  6, 7,
                            7, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12};
  for (int n = 3; n <= 40; ++n) EXPECT_EQ((table[{n, n}]), diagonal[n]) << n;
  EXPECT_EQ((table[{3, 3}]), 2);
  for (int m = 3; m <= 5; ++m) EXPECT_EQ((table[{5, m}]), 2) << m;
  const int row10[] = {2, 2, 3, 3, 3, 3, 3, 4};  // node_y = 3..10
  for (int m = 3; m <= 10; ++m) EXPECT_EQ((table[{10, m}]), row10[m - 3]) << m;
  // Row n has n - 2 lines, so rows 3 to 40 give 1 + 2 + ... + 38 = 741. A pair absent from the
  // output would have been inserted as 0 by its lookup above and failed there.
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
  // Small arrays are where the floor matters: 3 x 3 gives est 4, so est - 7 is -3 and lo is raised
  // to 1, with hi at 11.
  for (int n = 3; n <= 8; ++n)
    for (int m = 3; m <= 8; ++m) {
      int est, lo, hi;
      RouteRuleBasedImpl::search_window(n, m, est, lo, hi);
      EXPECT_GE(lo, 1) << n << "x" << m;
      EXPECT_GE(hi, lo) << n << "x" << m;
    }
}

TEST(IntervalSearch, PrintsEveryProbeAndTakesTheSmallestPass) {
  // 601 x 3 lies beyond the table, so the search runs over the window 1..7.
  ASSERT_EQ(route_table_interval(601, 3), 0);
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(601, 3);
  OutputCapture out;
  r.set_output(out.file());
  r.compute_grid_size();
  // Replay the bisection with a second solver to know each probe's answer.
  std::string expected;
  // For 601 x 3 the estimate is about -0.49, which truncates to 0, so lo is the floor of 1 and hi
  // is 0 + 7. The first probe is then 4, printed as 2408x16.
  int lo = 1, hi = 7;
  while (lo < hi) {
    int mid = (lo + hi) >> 1;
    // A new solver for each probe keeps the expected answers free of earlier probes, while the
    // searching solver reuses its own state throughout.
    RouteRuleBasedImpl probe(RuleEngine::reference);
    probe.set_node(601, 3);
    bool ok = probe.check_d(mid);
    expected += "Checking " + std::to_string(mid) + " " + std::to_string(602 * mid) + "x" +
                std::to_string(4 * mid) + "..." + (ok ? " True\n" : " False\n");
    if (ok)
      hi = mid;
    else
      lo = mid + 1;
  }
  EXPECT_EQ(out.text(), expected);
  EXPECT_EQ(r.max_x, 602 * hi);
  EXPECT_EQ(r.grid_y, 4 * hi + 1);
  // The interval found routes the two checked quadrants, one less does not.
  RouteRuleBasedImpl check(RuleEngine::reference);
  check.set_node(601, 3);
  EXPECT_TRUE(check.check_d(hi));
  // At interval 1 there is no smaller one to try, as 0 would give a grid without room between
  // nodes.
  if (hi > 1) {
    EXPECT_FALSE(check.check_d(hi - 1));
  }
}

// When the last probe failed, the solve that follows the search leaves that
// probe's state and routes again at the interval found: its routes, stages
// and lines are those of a solve at that interval alone, on one thread and
// on two. Each size here ends its search with a failing probe.
TEST(IntervalSearch, SolveAfterAFailingLastProbe) {
  const std::pair<int, int> sizes[] = {{601, 3}, {3, 601}, {650, 9}, {640, 64}};
  for (const auto& [n, m] : sizes)
    for (int threads : {1, 2}) {
      const std::string name = std::to_string(n) + "x" + std::to_string(m) + " on " +
                               std::to_string(threads) + " threads";
      RouteRuleBasedImpl searched;
      searched.set_threads(threads);
      searched.set_node(n, m);
      OutputCapture search_out;
      searched.set_output(search_out.file());
      searched.compute_grid_size();
      const std::string probes = search_out.text();
      // Must come before the next check: with no match, npos + 7 would wrap round to 6. The 7 is
      // the length of the text searched for, so equality means that the output ends with a failed
      // probe.
      ASSERT_NE(probes.rfind(" False\n"), std::string::npos) << name;
      ASSERT_EQ(probes.rfind(" False\n") + 7, probes.size()) << name << ": the last probe passed";
      const bool searched_ok = searched.getans();

      RouteRuleBasedImpl fresh;
      fresh.set_threads(threads);
      fresh.set_node(n, m);
      OutputCapture fresh_out;
      fresh.set_output(fresh_out.file());
      // Since max_x is the interval times n + 1, the division is exact and gives the interval
      // found, without this solver running a search.
      set_grid(fresh, searched.max_x / (n + 1));
      const bool fresh_ok = fresh.getans();

      EXPECT_EQ(searched_ok, fresh_ok) << name;
      // The solve prints into the same capture as the search, so its lines must follow the probes
      // and match the fresh solver's.
      EXPECT_EQ(search_out.text(), probes + fresh_out.text()) << name;
      EXPECT_EQ(searched.interval, fresh.interval) << name;
      EXPECT_EQ(searched.node_stage, fresh.node_stage) << name;
      EXPECT_EQ(searched.node_done, fresh.node_done) << name;
      EXPECT_EQ(searched.stage_max, fresh.stage_max) << name;
      // Equal sizes are required before the loop indexes both lists with the same p.
      ASSERT_EQ(searched.work_paths.size(), fresh.work_paths.size()) << name;
      for (size_t p = 0; p < fresh.work_paths.size(); ++p)
        ASSERT_EQ(points_of(searched.work_paths[p]), points_of(fresh.work_paths[p])) << name << " route " << p;
    }
}

TEST(IntervalSearch, CheckAtAGivenInterval) {
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(10, 10);
  EXPECT_FALSE(r.check_d(3));
  EXPECT_TRUE(r.check_d(4));
  // The grid is that of the last check: 4 * 11 = 44, plus one for the size.
  EXPECT_EQ(r.max_x, 44);
  EXPECT_EQ(r.grid_x, 45);
}

}  // namespace
