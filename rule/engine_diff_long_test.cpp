// Large arrays through both engines, and side by side; slow, so labelled
// long.
#include <gtest/gtest.h>

#include "rule/rule_test_util.h"

namespace {

// Runs the array three times and compares in a chain, run 1 with run 0 and run 2 with run 1, so a
// failure marked "side by side" points at the second thread, not at the block engine itself.
void expect_same_solution(int n, int m, int k) {
  // Reference engine, block engine, block engine with two threads.
  std::vector<Points> routes[3];
  std::vector<std::vector<int>> stages[3];
  std::string text[3];
  for (int e = 0; e < 3; ++e) {
    RouteRuleBasedImpl r(e == 0 ? RuleEngine::reference : RuleEngine::fast);
    r.set_threads(e == 2 ? 2 : 1);
    r.set_node(n, m);
    OutputCapture out;
    r.set_output(out.file());
    set_grid(r, k);
    r.route_at_grid(nullptr);
    text[e] = out.text();
    stages[e] = r.node_stage;
    for (const Path& p : r.paths) routes[e].push_back(points_of(p));
    // Checked on one run only; the comparisons below carry the result over to the other two.
    if (e == 1) {
      EXPECT_EQ(solution_defect(r, true), "") << n << "x" << m;
    }
  }
  EXPECT_EQ(text[1], text[0]);
  EXPECT_EQ(stages[1], stages[0]);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing the route lists.
  EXPECT_TRUE(routes[1] == routes[0]) << n << "x" << m << " routes differ";
  EXPECT_EQ(text[2], text[1]) << "side by side";
  EXPECT_EQ(stages[2], stages[1]) << "side by side";
  EXPECT_TRUE(routes[2] == routes[1]) << n << "x" << m << " routes differ side by side";
}

TEST(EngineDiffLong, OneFiftyByNinety) {
  RouteRuleBasedImpl probe(RuleEngine::fast);
  probe.set_threads(1);
  probe.set_node(150, 90);
  // Stops at the smallest k from 2 up that check_d accepts for 150 x 90; the transposed array
  // reuses it unprobed.
  int k = 2;
  while (!probe.check_d(k)) ++k;
  expect_same_solution(150, 90, k);
  expect_same_solution(90, 150, k);
}
TEST(EngineDiffLong, TwoHundredSquare) { expect_same_solution(200, 200, 59); }
TEST(EngineDiffLong, ThreeHundredSquare) { expect_same_solution(300, 300, 89); }

}  // namespace
