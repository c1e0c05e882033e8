#include "flow/grid_network.h"

#include "flow/flow_test_util.h"

namespace {

struct Size {
  int nx, ny, k;
};
const Size kSizes[] = {{6, 6, 2}, {5, 4, 2}, {3, 3, 1}, {7, 5, 1}, {3, 12, 1}, {1, 7, 1}, {9, 9, 3}};

// The reference's path: the arc store's labels, sink to source.
std::vector<int32_t> reference_path(const RouteNetworkFlowImpl& g, const std::vector<int>& pre, int s,
                                    int t) {
  std::vector<int32_t> nodes{t};
  for (int v = t; v != s && nodes.size() <= pre.size();) {
    v = g.edges[size_t(pre[size_t(v)])].from;
    nodes.push_back(v);
  }
  return nodes;
}

// Every search of a solve, run three ways on the same flow: stopped as the
// solve stops it, to the end on a copy of the grid network, and to the end
// on the arc store. All three must find the same path at the same cost;
// each then takes its unit. Some searches must really have stopped early.
TEST(GridNetwork, StoppedSearchesFindTheFullSearchesPaths) {
  for (const Size& c : kSizes) {
    SCOPED_TRACE(std::to_string(c.nx) + "x" + std::to_string(c.ny) + " at " + std::to_string(c.k));
    auto ref = on_grid(c.nx, c.ny, c.k, false);
    int s, t;
    ref->build_model(s, t);
    GridNetwork net;
    net.build(c.nx, c.ny, ref->grid_x, ref->grid_y);
    ASSERT_EQ(net.source(), s);
    ASSERT_EQ(net.sink(), t);
    std::vector<double> dist;
    std::vector<int> pre;
    int32_t last = 0;
    int searches = 0, stopped_early = 0;
    while (true) {
      GridNetwork full = net;
      const bool full_found = full.cost_search(-1);
      const bool ref_found = ref->shortest_path(s, t, dist, pre, false) == 1;
      const bool found = net.cost_search(last);
      ASSERT_EQ(found, full_found) << "search " << searches;
      ASSERT_EQ(found, ref_found) << "search " << searches;
      if (!found) break;
      ++searches;
      const std::vector<int32_t> path = net.last_path();
      ASSERT_EQ(path, full.last_path()) << "search " << searches;
      ASSERT_EQ(path, reference_path(*ref, pre, s, t)) << "search " << searches;
      EXPECT_EQ(net.sink_distance(), full.sink_distance());
      EXPECT_EQ(double(net.sink_distance()), dist[size_t(t)]);
      EXPECT_LE(net.scanned(), full.scanned());
      stopped_early += net.scanned() < full.scanned();
      last = net.sink_distance();
      EXPECT_EQ(net.push_path(), last);
      ASSERT_TRUE(net.flow_holds()) << "search " << searches;
      for (int v = t; v != s;) {
        const int e = pre[size_t(v)];
        ref->push(e, 1);
        v = ref->edges[size_t(e)].from;
      }
    }
    EXPECT_GT(searches, 0);
    EXPECT_GT(stopped_early, 0);
  }
}

std::vector<int> caps(const RouteNetworkFlowImpl& g) {
  std::vector<int> c;
  for (const auto& e : g.edges) c.push_back(e.cap);
  return c;
}

// A solve on the grid network leaves the flow the arc store's algorithms
// leave, arc for arc: Dinic for decircle, successive shortest paths for flow.
TEST(GridNetwork, SolvesLeaveTheArcStoresFlow) {
  for (const Size& c : kSizes) {
    for (bool decircle : {false, true}) {
      SCOPED_TRACE(std::to_string(c.nx) + "x" + std::to_string(c.ny) + (decircle ? " decircle" : " flow"));
      auto ref = on_grid(c.nx, c.ny, c.k, decircle);
      int s, t;
      ref->build_model(s, t);
      if (decircle) {
        ref->compute_maximum_flow(s, t, Route::StepCallback());
      } else {
        int flow;
        double cost;
        ref->compute_costflow(s, t, flow, cost, Route::StepCallback());
      }
      auto g = on_grid(c.nx, c.ny, c.k, decircle);
      printed_by([&] { g->solve(Route::StepCallback()); });
      ASSERT_TRUE(g->grid_holds_flow());
      g->hold_flow_in_arc_store();
      EXPECT_EQ(caps(*g), caps(*ref));
    }
  }
}

}  // namespace
