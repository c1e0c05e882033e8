#include "app/rule_interval.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/network_flow.h"

namespace {

// The flow's search, its probe lines captured.
int searched(RouteNetworkFlowImpl& route, int64_t feasible) {
  testing::internal::CaptureStdout();
  const int interval = route.search_interval(feasible);
  testing::internal::GetCapturedStdout();
  return interval;
}

// The rule solver's interval is feasible: the search below it settles
// where the unbounded one does.
TEST(RuleInterval, BoundsTheFlowSearchWithoutChangingIt) {
  for (int nx = 3; nx <= 9; ++nx) {
    for (int ny = nx; ny <= 11; ny += 2) {
      const int64_t bound = rule_solve_interval(nx, ny);
      ASSERT_GE(bound, 1) << nx << "x" << ny;
      RouteNetworkFlowImpl plain(false), bounded(false);
      plain.set_node(nx, ny);
      bounded.set_node(nx, ny);
      const int want = searched(plain, 0);
      EXPECT_EQ(searched(bounded, bound), want) << nx << "x" << ny << " bound " << bound;
      EXPECT_LE(want, bound) << nx << "x" << ny;
    }
  }
  EXPECT_EQ(rule_solve_interval(0, 5), 0);  // no array
}

}  // namespace
