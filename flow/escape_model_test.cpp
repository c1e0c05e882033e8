#include <algorithm>
#include <cmath>

#include "flow/flow_test_util.h"
#include "flow/model_size.h"

namespace {

// The heads of a graph node's arcs in the order the algorithms walk them.
std::vector<int> walk(const RouteNetworkFlowImpl& g, int u) {
  std::vector<int> to;
  for (int e = g.head[size_t(u)]; e != 0; e = g.next[size_t(e)])
    to.push_back(g.edges[size_t(e)].to);
  return to;
}

TEST(EscapeModel, OneNodeOnItsThreeByThreeGrid) {
  auto g = on_grid(1, 1, 1, false);
  int s, t;
  g->build_model(s, t);
  EXPECT_EQ(s, 20);
  EXPECT_EQ(t, 21);
  EXPECT_EQ(g->head.size(), 22u);
  EXPECT_EQ(g->edges.size(), 78u);
  EXPECT_EQ(walk(*g, s), std::vector<int>{g->grid_id(1, 1)});

  // Exit arcs leave exactly the four non-corner border points, and come
  // first in their walk.
  std::vector<int> exits;
  for (int e = g->head[size_t(t)]; e != 0; e = g->next[size_t(e)]) {
    int x, y;
    g->grid_xy(g->edges[size_t(e)].to, x, y);
    exits.push_back(x * 10 + y);
    EXPECT_EQ(walk(*g, g->edges[size_t(e)].to).front(), t);
  }
  std::sort(exits.begin(), exits.end());
  EXPECT_EQ(exits, (std::vector<int>{1, 10, 12, 21}));
  for (int corner : {0, 2, 20, 22}) {
    std::vector<int> out = walk(*g, g->grid_id(corner / 10, corner % 10) + 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), t), 0) << "corner " << corner;
    EXPECT_EQ(out.size(), 3u) << "corner " << corner;  // two neighbours, point arc
  }

  // The centre is an x-first point: minus x, plus x, minus y, plus y, and
  // last the reverse of its own point arc.
  EXPECT_EQ(walk(*g, g->grid_id(1, 1) + 1),
            (std::vector<int>{g->grid_id(0, 1), g->grid_id(2, 1), g->grid_id(1, 0),
                              g->grid_id(1, 2), g->grid_id(1, 1)}));
  EXPECT_EQ(g->compute_maximum_flow(s, t, Route::StepCallback()), 1);
}

TEST(EscapeModel, NeighbourOrderFollowsTheNearestBorder) {
  auto g = on_grid(3, 3, 2, false);  // 9 x 9 grid
  int s, t;
  g->build_model(s, t);
  auto out = [&](int x, int y) { return walk(*g, g->grid_id(x, y) + 1); };
  auto in = [&](int x, int y) { return g->grid_id(x, y); };
  // Near the bottom border (small y): y-first, minus before plus.
  EXPECT_EQ(out(4, 1), (std::vector<int>{in(4, 0), in(4, 2), in(3, 1), in(5, 1), in(4, 1)}));
  // Near the right border: x-first.
  EXPECT_EQ(out(7, 4), (std::vector<int>{in(6, 4), in(8, 4), in(7, 3), in(7, 5), in(7, 4)}));
  // On the diagonal past the centre, 2(2x + 1) > 2 grid_x: y-first.
  EXPECT_EQ(out(5, 5), (std::vector<int>{in(5, 4), in(5, 6), in(4, 5), in(6, 5), in(5, 5)}));
  // An exit point walks its exit arc first.
  EXPECT_EQ(out(4, 0).front(), t);
}

TEST(EscapeModel, SourceWalksOuterRingFirstByDescendingNode) {
  auto node_order = [](int nx, int ny) {
    auto g = on_grid(nx, ny, 2, false);
    int s, t;
    g->build_model(s, t);
    std::vector<int> ids;
    for (int in : walk(*g, s)) {
      int x, y;
      g->grid_xy(in, x, y);
      ids.push_back(g->_node2id(x / 2 - 1, y / 2 - 1));
    }
    return ids;
  };
  // 3 x 3: the eight outer nodes by descending id, the centre (id 4) last.
  EXPECT_EQ(node_order(3, 3), (std::vector<int>{8, 7, 6, 5, 3, 2, 1, 0, 4}));
  // 2 x n: every node on ring 0.
  EXPECT_EQ(node_order(2, 3), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  // 4 x 5: ring 0 (14 nodes), then ring 1 (the inner 2 x 3).
  std::vector<int> order = node_order(4, 5);
  ASSERT_EQ(order.size(), 20u);
  EXPECT_EQ(std::vector<int>(order.end() - 6, order.end()),
            (std::vector<int>{13, 12, 11, 8, 7, 6}));
}

TEST(EscapeModel, ArcCountMatchesTheSizeEstimate) {
  const int cases[][3] = {{1, 1, 1}, {3, 2, 4}, {5, 5, 3}, {1, 7, 2}};
  for (const auto& c : cases) {
    auto g = on_grid(c[0], c[1], c[2], false);
    int s, t;
    g->build_model(s, t);
    FlowModelSize size = flow_model_size(g->grid_x, g->grid_y, int64_t(c[0]) * c[1]);
    EXPECT_EQ(int64_t(g->edges.size()), size.arcs) << c[0] << "x" << c[1] << " k=" << c[2];
    EXPECT_EQ(int64_t(g->head.size()), size.graph_nodes);
  }
}

TEST(EscapeModel, RebuildingAfterAFlowGivesIdenticalArcs) {
  auto g = on_grid(3, 3, 2, false);
  int s, t;
  g->build_model(s, t);
  auto first = g->edges;
  auto first_next = g->next;
  auto first_head = g->head;
  int flow;
  double cost;
  g->compute_costflow(s, t, flow, cost, Route::StepCallback());
  ASSERT_EQ(flow, 9);
  g->build_model(s, t);
  ASSERT_EQ(g->edges.size(), first.size());
  for (size_t e = 0; e < first.size(); ++e) {
    EXPECT_EQ(g->edges[e].to, first[e].to);
    EXPECT_EQ(g->edges[e].from, first[e].from);
    EXPECT_EQ(g->edges[e].cap, first[e].cap);
    EXPECT_EQ(g->edges[e].cost, first[e].cost);
  }
  EXPECT_EQ(g->next, first_next);
  EXPECT_EQ(g->head, first_head);
}

TEST(EscapeModel, GridIdAndGridXyAreInverse) {
  auto g = on_grid(2, 3, 3, false);  // 10 x 13 grid
  for (int x : {0, 4, 9})
    for (int y : {0, 7, 12}) {
      int in = g->grid_id(x, y), gx = -1, gy = -1;
      EXPECT_EQ(in, 2 * (x * 13 + y) + 1);
      g->grid_xy(in, gx, gy);
      EXPECT_EQ(gx * 100 + gy, x * 100 + y);
      g->grid_xy(in + 1, gx, gy);  // the out-node names the same point
      EXPECT_EQ(gx * 100 + gy, x * 100 + y);
    }
}

}  // namespace
