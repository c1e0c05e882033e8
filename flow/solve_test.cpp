#include "flow/flow_test_util.h"

namespace {

std::vector<std::string> routes_of(const Route& route) {
  std::vector<std::string> text;
  for (const Path& p : route.paths) text.push_back(points_of(p));
  return text;
}

TEST(Solve, FactoriesDifferOnlyInTheMode) {
  auto flow = std::dynamic_pointer_cast<RouteNetworkFlowImpl>(get_network_flow_algo());
  auto decircle = std::dynamic_pointer_cast<RouteNetworkFlowImpl>(get_decircle_algo());
  ASSERT_TRUE(flow && decircle);
  EXPECT_FALSE(flow->decircle_mode);
  EXPECT_TRUE(decircle->decircle_mode);
  for (const auto& r : {flow, decircle}) {
    EXPECT_EQ(r->node_x, 0);
    EXPECT_EQ(r->grid_x, 0);
    EXPECT_TRUE(r->paths.empty());
    EXPECT_TRUE(r->edges.empty());
  }
}

TEST(Solve, OneNodeOneCallbackOneStep) {
  auto g = on_grid(1, 1, 1, false);
  int calls = 0;
  std::string out = printed_by([&] { g->solve([&](const Route*) { ++calls; }); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(routes_of(*g), std::vector<std::string>{"(1,1) (0,1)"});
  EXPECT_EQ(out, "Computing solution...\rFinished, cost = 1.000000\n");
}

// Each callback sees one more route, in the order of the source's arcs;
// the slots of nodes not yet routed hold empty paths.
TEST(Solve, TwoByTwoRoutesAndTheirOrderAcrossCallbacks) {
  const std::vector<std::string> final_routes = {"(1,1) (0,1)", "(1,2) (0,2)", "(2,1) (2,0)",
                                                 "(2,2) (2,3)"};
  auto g = on_grid(2, 2, 1, false);
  std::vector<std::vector<std::string>> seen;
  printed_by([&] { g->solve([&](const Route* r) { seen.push_back(routes_of(*r)); }); });
  ASSERT_EQ(seen.size(), 4u);
  const int appears[] = {3, 2, 1, 0};  // node ids in the order they are routed
  for (size_t call = 0; call < 4; ++call) {
    for (int id = 0; id < 4; ++id) {
      bool routed = false;
      for (size_t k = 0; k <= call; ++k) routed |= appears[k] == id;
      EXPECT_EQ(seen[call][size_t(id)], routed ? final_routes[size_t(id)] : "")
          << "call " << call << " node " << id;
    }
  }
  EXPECT_EQ(routes_of(*g), final_routes);

  auto d = on_grid(2, 2, 1, true);
  int calls = 0;
  printed_by([&] { d->solve([&](const Route*) { ++calls; }); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(routes_of(*d), final_routes);
  EXPECT_EQ(d->length(), 4.0);
}

TEST(Solve, ThreeByThreeCentreTakesTheCornerPath) {
  auto g = on_grid(3, 3, 2, false);
  printed_by([&] { g->solve(Route::StepCallback()); });
  ASSERT_EQ(g->paths.size(), 9u);
  EXPECT_EQ(g->length(), 21.0);
  EXPECT_EQ(points_of(g->paths[4]), "(4,4) (3,4) (3,3) (0,3)");
  for (int id = 0; id < 9; ++id) {
    if (id == 4) continue;
    const Path& p = g->paths[size_t(id)];
    ASSERT_EQ(p.size(), 2u) << points_of(p);
    EXPECT_EQ(p.length(), 2.0) << points_of(p);
  }
  EXPECT_TRUE(g->_validate());
}

struct TotalCase {
  int n, k;
  bool decircle;
  double total;
  int callbacks;
};

TEST(Solve, TotalsOfBothModes) {
  const TotalCase cases[] = {
      {5, 2, false, 79.0, 25},
      {6, 2, false, 128.0, 36},
      {6, 2, true, 130.0, 5},
  };
  for (const TotalCase& c : cases) {
    auto g = on_grid(c.n, c.n, c.k, c.decircle);
    int calls = 0;
    std::string out = printed_by([&] { g->solve([&](const Route*) { ++calls; }); });
    EXPECT_EQ(g->length(), c.total) << c.n << (c.decircle ? " decircle" : " flow");
    EXPECT_EQ(calls, c.callbacks) << c.n << (c.decircle ? " decircle" : " flow");
    EXPECT_TRUE(g->_validate());
    char last[64];
    std::snprintf(last, sizeof last, "\rFinished, cost = %lf\n", c.total);
    EXPECT_EQ(out, std::string("Computing solution...") + last);
  }
}

// Each step walks again only the routes whose points' arcs changed, and
// lists them: the routes then equal a walk of every node, and every route
// that differs from the last step's is listed.
TEST(Solve, EachStepListsTheRoutesItChanged) {
  struct Case {
    int nx, ny, k;
    bool decircle;
  } cases[] = {{6, 6, 2, false}, {6, 6, 2, true}, {5, 4, 2, false}, {3, 3, 1, false}, {7, 5, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + "x" + std::to_string(c.ny) + (c.decircle ? " decircle" : " flow"));
    auto g = on_grid(c.nx, c.ny, c.k, c.decircle);
    const int sink = 2 * g->grid_x * g->grid_y + 3;
    std::vector<std::string> before(size_t(c.nx * c.ny));
    uint64_t serial = g->step_changes.serial();
    size_t listed = 0, steps = 0;
    printed_by([&] {
      g->solve([&](const Route* r) {
        ++steps;
        ASSERT_TRUE(r->step_changes.listed_after(serial));
        serial = r->step_changes.serial();
        std::vector<bool> in_list(before.size(), false);
        for (int id : r->step_changes.ids()) in_list[size_t(id)] = true;
        listed += r->step_changes.ids().size();
        for (int i = 0; i < c.nx; ++i)
          for (int j = 0; j < c.ny; ++j) {
            const size_t id = size_t(r->_node2id(i, j));
            int x, y;
            r->_node2grid(i, j, x, y);
            EXPECT_EQ(points_of(r->paths[id]), points_of(g->compute_path(x, y, sink))) << "step " << steps;
            const std::string now = points_of(r->paths[id]);
            if (now != before[id]) {
              EXPECT_TRUE(in_list[id]) << "step " << steps << " route " << id;
            }
            before[id] = now;
          }
      });
    });
    EXPECT_GT(steps, 0u);
    if (steps > 1) {
      EXPECT_LT(listed, steps * before.size());  // not every route at every step
    }
  }
}

// On a grid too small for all nodes, the enclosed centre carries no flow:
// its slot holds an empty path and the list keeps one slot per node.
TEST(Solve, AnUnroutedNodeKeepsAnEmptySlot) {
  auto g = on_grid(3, 3, 1, false);
  printed_by([&] { g->solve(Route::StepCallback()); });
  ASSERT_EQ(g->paths.size(), 9u);
  EXPECT_TRUE(g->paths[4].empty());
  for (int id = 0; id < 9; ++id) {
    if (id != 4) {
      EXPECT_GE(g->paths[size_t(id)].size(), 2u) << id;
    }
  }
}

TEST(Solve, ComputeRunsEndToEnd) {
  auto route = get_network_flow_algo();
  route->set_node(2, 2);
  std::string out = printed_by([&] { route->compute(Route::StepCallback()); });
  EXPECT_EQ(route->grid_x, 4);
  EXPECT_EQ(route->grid_y, 4);
  EXPECT_EQ(routes_of(*route),
            (std::vector<std::string>{"(1,1) (0,1)", "(1,2) (0,2)", "(2,1) (2,0)", "(2,2) (2,3)"}));
  const std::string tail =
      "Found grid size 4x4.\nComputing solution...\rFinished, cost = 4.000000\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// FNV-1a over every point of every route, in node order.
uint64_t fingerprint(const Route& route) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
  for (const Path& p : route.paths) {
    for (const Vertex& v : p) {
      mix(uint32_t(v.x));
      mix(uint32_t(v.y));
    }
    mix(0xffff);
  }
  return h;
}

// Every tie is fixed by the arc order, so the routes themselves, not just
// their total, must stay what the plain head/next implementation (arc
// lists chased arc by arc, a deque per search) produced.
TEST(Solve, RoutesMatchThePlainImplementationPointForPoint) {
  struct Case {
    int n, k;
    bool decircle;
    double total;
    uint64_t routes;
  };
  const Case cases[] = {
      {10, 4, false, 960.0, 0x828e23bcc8cfd2b7ull},
      {10, 4, true, 962.0, 0xc77312cf7297866full},
      {20, 7, false, 11912.0, 0xd8f531ec38a7e4b5ull},
      {20, 7, true, 11978.0, 0x8c52224737790c0dull},
  };
  for (const Case& c : cases) {
    auto g = on_grid(c.n, c.n, c.k, c.decircle);
    printed_by([&] { g->solve(Route::StepCallback()); });
    EXPECT_EQ(g->length(), c.total) << c.n << (c.decircle ? " decircle" : " flow");
    EXPECT_EQ(fingerprint(*g), c.routes) << c.n << (c.decircle ? " decircle" : " flow");
  }
}

}  // namespace
