#include "flow/flow_test_util.h"

namespace {

TEST(Dinic, UnreachableSinkAddsNothingAndNeverCallsBack) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(4);
  g.add_edge(1, 2, 1, 0.0);
  g.add_edge(3, 4, 1, 0.0);
  int calls = 0;
  EXPECT_EQ(g.compute_maximum_flow(1, 4, [&](const Route*) { ++calls; }), 0);
  EXPECT_EQ(calls, 0);
}

TEST(Dinic, TwoEqualDisjointPathsAreOnePhase) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(4);
  g.add_edge(1, 2, 1, 0.0);
  g.add_edge(2, 4, 1, 0.0);
  g.add_edge(1, 3, 1, 0.0);
  g.add_edge(3, 4, 1, 0.0);
  int calls = 0;
  EXPECT_EQ(g.compute_maximum_flow(1, 4, [&](const Route*) { ++calls; }), 2);
  EXPECT_EQ(calls, 1);
  for (int e = 2; e < 10; e += 2) EXPECT_EQ(g.edges[size_t(e)].cap, 0) << "arc " << e;
}

// General capacities: the blocking flow must respect the per-frame limits
// (a child gets min(cap, what its parent still needs)).
TEST(Dinic, FindsTheMaximumWithLargerCapacities) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(6);
  const int arcs[][3] = {{1, 2, 16}, {1, 3, 13}, {2, 3, 10}, {3, 2, 4},  {2, 4, 12},
                         {4, 3, 9},  {3, 5, 14}, {5, 4, 7},  {4, 6, 20}, {5, 6, 4}};
  for (const auto& a : arcs) g.add_edge(a[0], a[1], a[2], 0.0);
  EXPECT_EQ(g.compute_maximum_flow(1, 6, Route::StepCallback()), 23);
  // Conservation: what leaves the source arrives at the sink.
  int out = 0, in = 0;
  for (size_t e = 2; e < g.edges.size(); e += 2) {
    int carried = g.edges[e ^ 1].cap;
    if (g.edges[e].from == 1) out += carried;
    if (g.edges[e].to == 6) in += carried;
  }
  EXPECT_EQ(out, 23);
  EXPECT_EQ(in, 23);
  // A second run finds nothing more.
  EXPECT_EQ(g.compute_maximum_flow(1, 6, Route::StepCallback()), 0);
}

// An augmenting path far longer than a call stack could follow.
TEST(Dinic, FollowsAPathOfAMillionArcs) {
  RouteNetworkFlowImpl g(false);
  const int n = 1000000;
  g.init_graph(n);
  for (int u = 1; u < n; ++u) g.add_edge(u, u + 1, 1, 0.0);
  EXPECT_EQ(g.compute_maximum_flow(1, n, Route::StepCallback()), 1);
}

}  // namespace
