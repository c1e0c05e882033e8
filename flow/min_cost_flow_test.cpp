#include "flow/flow_test_util.h"

namespace {

TEST(MinCostFlow, NoPathToTheSinkMovesNothing) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(3);
  g.add_edge(1, 2, 1, 1.0);
  int flow = -1, calls = 0;
  double cost = -1.0;
  g.compute_costflow(1, 3, flow, cost, [&](const Route*) { ++calls; });
  EXPECT_EQ(flow, 0);
  EXPECT_EQ(cost, 0.0);
  EXPECT_EQ(calls, 0);
}

TEST(MinCostFlow, OneNodeLeavesThroughTheFirstNeighbourItTries) {
  auto g = on_grid(1, 1, 1, false);
  int s, t;
  g->build_model(s, t);
  std::vector<double> dist;
  std::vector<int> pre;
  ASSERT_EQ(g->shortest_path(s, t, dist, pre, false), 1);
  EXPECT_EQ(dist[size_t(t)], 1.0);
  // Equal sums through (2,1), (1,0) and (1,2) come later and do not win.
  EXPECT_EQ(g->edges[size_t(pre[size_t(t)])].from, g->grid_id(0, 1) + 1);

  int flow = 0, calls = 0;
  double cost = 0.0;
  g->build_model(s, t);
  g->compute_costflow(s, t, flow, cost, [&](const Route*) { ++calls; });
  EXPECT_EQ(flow, 1);
  EXPECT_EQ(cost, 1.0);
  EXPECT_EQ(calls, 1);
}

TEST(MinCostFlow, ScratchComesInWithOldContents) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(4);
  g.add_edge(1, 2, 1, 0.0);
  g.add_edge(2, 3, 1, -0.0);
  std::vector<double> dist(2, -7.0);
  std::vector<int> pre = {9, 9, 9};
  EXPECT_EQ(g.shortest_path(1, 3, dist, pre, false), 1);
  ASSERT_EQ(dist.size(), 5u);
  EXPECT_EQ(dist[3], 0.0);       // a path of zero-cost arcs costs 0.0
  EXPECT_EQ(dist[4], 500000.0);  // unreached: 100000 * n
  EXPECT_EQ(dist[0], 500000.0);
  EXPECT_EQ(pre[0], 9);  // unreached entries keep what they held
  EXPECT_EQ(pre[3], 4);
  EXPECT_EQ(pre[4], 0);  // new entries start at 0
  EXPECT_EQ(g.shortest_path(1, 4, dist, pre, false), 0);
}

TEST(MinCostFlow, CycleModeTellsNegativeCyclesApart) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(4);
  g.add_edge(1, 2, 1, 1.0);
  g.add_edge(2, 3, 1, 1.0);
  g.add_edge(3, 4, 1, -1.0);
  std::vector<double> dist;
  std::vector<int> pre;
  EXPECT_EQ(g.shortest_path(1, 0, dist, pre, true), 0);

  g.add_edge(4, 2, 1, -2.0);  // 2 -> 3 -> 4 -> 2 costs -2
  int v = g.shortest_path(1, 0, dist, pre, true);
  EXPECT_GE(v, 2);
  EXPECT_LE(v, 4);
}

// Networks whose negative arcs reach the target before the cheapest walk
// does: both searches must run on past a first label of -1.
TEST(MinCostFlow, NegativeArcsDoNotEndTheSearchEarly) {
  struct Arc {
    int u, v;
    double cost;
  };
  struct Case {
    const char* name;
    std::vector<Arc> arcs;  // the last is scanned first from node 1
    bool cycle;             // decircle(5, 1), else shortest_path(1, 4)
    double expected;        // the cycle's cost, or the target's distance
  };
  const Case cases[] = {
      {"cycle 2-3-4 of cost -2", {{1, 2, 0}, {2, 3, -1}, {3, 4, -1}, {4, 2, 0}, {1, 5, -1}}, true, -2.0},
      {"path 1-2-3-4 of cost -2", {{1, 2, 0}, {2, 3, -1}, {3, 4, -1}, {1, 4, -1}}, false, -2.0},
  };
  for (const Case& c : cases) {
    RouteNetworkFlowImpl g(false);
    g.init_graph(5);
    for (const Arc& a : c.arcs) g.add_edge(a.u, a.v, 1, a.cost);
    if (c.cycle) {
      EXPECT_EQ(g.decircle(5, 1), c.expected) << c.name;
      // One unit went round the cycle: its arcs are full, the rest are not.
      EXPECT_EQ(g.edges[4].cap + g.edges[6].cap + g.edges[8].cap, 0) << c.name;
      EXPECT_EQ(g.edges[2].cap + g.edges[10].cap, 2) << c.name;
    } else {
      std::vector<double> dist;
      std::vector<int> pre;
      ASSERT_EQ(g.shortest_path(1, 4, dist, pre, false), 1) << c.name;
      EXPECT_EQ(dist[4], c.expected) << c.name;
      EXPECT_EQ(g.edges[size_t(pre[4])].from, 3) << c.name;
    }
  }
}

// The search is exact on the escape network: every successive path is a
// cheapest one, so the total matches a known optimum.
TEST(MinCostFlow, ReachesTheLeastTotalLength) {
  const int cases[][4] = {{3, 3, 2, 21}, {5, 5, 2, 79}, {2, 2, 1, 4}};
  for (const auto& c : cases) {
    auto g = on_grid(c[0], c[1], c[2], false);
    int s, t, flow;
    double cost;
    g->build_model(s, t);
    g->compute_costflow(s, t, flow, cost, Route::StepCallback());
    EXPECT_EQ(flow, c[0] * c[1]);
    EXPECT_EQ(cost, double(c[3])) << c[0] << "x" << c[1];
  }
}

}  // namespace
