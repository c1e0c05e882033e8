// Solves that leave pins without a route, reached through the solver
// classes at intervals known to fail, and counted the way the driver
// counts them before it ends with its unrouted-pins status.
#include <gtest/gtest.h>

#include <cstdio>

#include "flow/network_flow.h"
#include "model/check/unrouted_pins.h"
#include "rule/rule_based.h"

namespace {

// The rule solver at interval 1 on a 5 x 5 array: its rules need room
// between the nodes, so a quadrant fails (the table gives 2).
TEST(UnroutedSolve, RuleBackendBelowItsInterval) {
  RouteRuleBasedImpl r;
  r.set_node(5, 5);
  r.max_x = r.node_x + 1;
  r.max_y = r.node_y + 1;
  r.grid_x = r.max_x + 1;
  r.grid_y = r.max_y + 1;
  std::FILE* sink = std::tmpfile();
  r.set_output(sink);
  EXPECT_FALSE(r.route_at_grid(nullptr));
  std::fclose(sink);
  ASSERT_EQ(r.paths.size(), 25u);
  EXPECT_GT(count_unrouted_pins(r), 0);
}

// The flow solver on a 5 x 5 array at interval 1 (a 7 x 7 grid): at most
// 16 pins escape (the grid-size search's worked example), so 9 have no
// route of their own, whether their path is empty or a copy of another
// pin's tail.
TEST(UnroutedSolve, FlowBackendBelowItsInterval) {
  for (bool decircle : {false, true}) {
    RouteNetworkFlowImpl r(decircle);
    r.set_node(5, 5);
    r.grid_x = r.grid_y = 7;
    testing::internal::CaptureStdout();
    r.solve(Route::StepCallback());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_unrouted_pins(r), 9) << (decircle ? "decircle" : "flow");
  }
}

TEST(UnroutedSolve, SolvesAtTheirIntervalRouteEveryPin) {
  RouteRuleBasedImpl rule;
  rule.set_node(7, 6);
  testing::internal::CaptureStdout();
  rule.compute(nullptr);
  RouteNetworkFlowImpl flow(false);
  flow.set_node(7, 6);
  flow.compute(Route::StepCallback());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(count_unrouted_pins(rule), 0);
  EXPECT_EQ(count_unrouted_pins(flow), 0);
}

}  // namespace
