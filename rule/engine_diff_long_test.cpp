// Large arrays through both engines; slow, so labelled long.
#include <gtest/gtest.h>

#include "rule/rule_test_util.h"

namespace {

void expect_same_solution(int n, int m, int k) {
  std::vector<Points> routes[2];
  std::vector<std::vector<int>> stages[2];
  std::string text[2];
  for (int e = 0; e < 2; ++e) {
    RouteRuleBasedImpl r(e == 0 ? RuleEngine::reference : RuleEngine::fast);
    r.set_node(n, m);
    OutputCapture out;
    r.set_output(out.file());
    set_grid(r, k);
    r.route_at_grid(nullptr);
    text[e] = out.text();
    stages[e] = r.node_stage;
    for (const Path& p : r.paths) routes[e].push_back(points_of(p));
    if (e == 1) {
      EXPECT_EQ(solution_defect(r, true), "") << n << "x" << m;
    }
  }
  EXPECT_EQ(text[1], text[0]);
  EXPECT_EQ(stages[1], stages[0]);
  EXPECT_TRUE(routes[1] == routes[0]) << n << "x" << m << " routes differ";
}

TEST(EngineDiffLong, OneFiftyByNinety) {
  RouteRuleBasedImpl probe(RuleEngine::fast);
  probe.set_node(150, 90);
  int k = 2;
  while (!probe.check_d(k)) ++k;
  expect_same_solution(150, 90, k);
  expect_same_solution(90, 150, k);
}
TEST(EngineDiffLong, TwoHundredSquare) { expect_same_solution(200, 200, 59); }
TEST(EngineDiffLong, ThreeHundredSquare) { expect_same_solution(300, 300, 89); }

}  // namespace
