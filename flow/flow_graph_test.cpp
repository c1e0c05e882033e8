#include <cmath>

#include "flow/flow_test_util.h"

namespace {

using Edge = RouteNetworkFlowImpl::Edge;

TEST(FlowGraph, AddEdgeAppendsForwardAndReverseAndLinksNewestFirst) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(3);
  ASSERT_EQ(g.edges.size(), 2u);
  ASSERT_EQ(g.head.size(), 4u);

  g.add_edge(1, 2, 1, 0.0);
  ASSERT_EQ(g.edges.size(), 4u);
  ASSERT_EQ(g.next.size(), 4u);
  const Edge& fwd = g.edges[2];
  const Edge& rev = g.edges[3];
  EXPECT_EQ(fwd.to, 2);
  EXPECT_EQ(fwd.from, 1);
  EXPECT_EQ(fwd.cap, 1);
  EXPECT_EQ(fwd.cost, 0.0);
  EXPECT_FALSE(std::signbit(fwd.cost));
  EXPECT_EQ(rev.to, 1);
  EXPECT_EQ(rev.from, 2);
  EXPECT_EQ(rev.cap, 0);
  EXPECT_EQ(rev.cost, 0.0);  // -0.0 compares equal to 0.0
  EXPECT_TRUE(std::signbit(rev.cost));
  EXPECT_EQ(g.head[1], 2);
  EXPECT_EQ(g.head[2], 3);

  g.add_edge(1, 3, 2, 1.5);
  EXPECT_EQ(g.head[1], 4);
  EXPECT_EQ(g.next[4], 2);  // the older arc of node 1 follows the newer
  EXPECT_EQ(g.edges[5].cost, -1.5);
}

TEST(FlowGraph, InitGraphDiscardsEverythingButThePlaceholders) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(5);
  g.add_edge(1, 2, 1, 1.0);
  g.add_edge(2, 5, 1, 1.0);
  g.init_graph(2);
  ASSERT_EQ(g.edges.size(), 2u);
  ASSERT_EQ(g.next.size(), 2u);
  ASSERT_EQ(g.head.size(), 3u);
  for (int h : g.head) EXPECT_EQ(h, 0);
  for (const Edge& e : g.edges) {
    EXPECT_EQ(e.to, 0);
    EXPECT_EQ(e.from, 0);
    EXPECT_EQ(e.cap, 0);
    EXPECT_EQ(e.cost, 0.0);
  }
}

// The flat arc index must list every node's arcs exactly as the head/next
// walk does, also after the store was rebuilt for another grid.
TEST(FlowGraph, ArcIndexMatchesTheNewestFirstWalk) {
  RouteNetworkFlowImpl g(false);
  const int sizes[][3] = {{3, 3, 2}, {2, 5, 1}, {1, 1, 1}};
  for (const auto& size : sizes) {
    g.set_node(size[0], size[1]);
    g.grid_x = size[2] * (size[0] + 1) + 1;
    g.grid_y = size[2] * (size[1] + 1) + 1;
    int s, t;
    g.build_model(s, t);
    g.index_arcs();
    ASSERT_EQ(g.slot_begin.size(), g.head.size() + 1);
    for (size_t u = 0; u < g.head.size(); ++u) {
      std::vector<int> walked, indexed;
      for (int e = g.head[u]; e != 0; e = g.next[size_t(e)]) walked.push_back(e);
      for (int k = g.slot_begin[u]; k < g.slot_begin[u + 1]; ++k) {
        const auto& slot = g.slots[size_t(k)];
        const int e = g.slot_arc[size_t(k)];
        const auto& arc = g.edges[size_t(e)];
        indexed.push_back(e);
        ASSERT_EQ(slot.to, arc.to);
        ASSERT_EQ(slot.cap, arc.cap);
        ASSERT_EQ(slot.rcap, g.edges[size_t(e ^ 1)].cap);
        ASSERT_EQ(double(slot.cost), arc.cost);
        ASSERT_EQ(g.slot_arc[size_t(g.slot_rev[size_t(k)])], e ^ 1);
        ASSERT_EQ(g.arc_slot[size_t(e)], k);
      }
      ASSERT_EQ(walked, indexed) << "graph node " << u;
    }
  }
}

// Pushing flow keeps the slots' capacities equal to the arc store's, so a
// search never sees a stale residual graph.
TEST(FlowGraph, SlotCapacitiesFollowEveryPush) {
  for (bool decircle : {false, true}) {
    auto g = on_grid(4, 3, 2, decircle);
    printed_by([&] { g->solve([](const Route*) {}); });
    ASSERT_EQ(g->slots.size(), g->edges.size());
    for (size_t k = 2; k < g->slots.size(); ++k) {
      const size_t e = size_t(g->slot_arc[k]);
      ASSERT_EQ(g->slots[k].cap, g->edges[e].cap) << "slot " << k;
      ASSERT_EQ(g->slots[k].rcap, g->edges[e ^ 1].cap) << "slot " << k;
    }
  }
}

// Capacities written straight into the arc store between calls are what
// the next search sees.
TEST(FlowGraph, SearchesSeeCapacitiesSetInTheArcStore) {
  RouteNetworkFlowImpl g(false);
  g.init_graph(3);
  g.add_edge(1, 2, 1, 0.0);
  g.add_edge(2, 3, 1, 0.0);
  std::vector<double> dist;
  std::vector<int> pre;
  EXPECT_EQ(g.shortest_path(1, 3, dist, pre, false), 1);
  g.edges[4].cap = 0;
  EXPECT_EQ(g.shortest_path(1, 3, dist, pre, false), 0);
  EXPECT_FALSE(g.dinic_labeling(1, 3));
  g.edges[4].cap = 1;
  EXPECT_EQ(g.compute_maximum_flow(1, 3, Route::StepCallback()), 1);
}

}  // namespace
