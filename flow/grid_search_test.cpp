#include "flow/flow_test_util.h"
#include "flow/interval_bound.h"

namespace {

struct Probe {
  int gx, gy, flow;
};

struct SearchCase {
  int nx, ny;
  std::vector<Probe> probes;
  int interval;
};

TEST(GridSearch, ProbesBisectToTheSmallestInterval) {
  const std::vector<SearchCase> cases = {
      {5, 5, {{19, 19, 25}, {13, 13, 25}, {7, 7, 16}}, 2},
      {6, 7, {{29, 33, 42}, {15, 17, 40}, {22, 25, 42}}, 3},
      {3, 3, {{9, 9, 9}, {5, 5, 8}}, 2},
      {1, 1, {{3, 3, 1}}, 1},
  };
  for (const SearchCase& c : cases) {
    RouteNetworkFlowImpl route(false);
    route.set_node(c.nx, c.ny);
    route.grid_x = 11;
    route.grid_y = 12;
    int interval = 0;
    std::string out = printed_by([&] { interval = route.search_interval(); });
    std::string expected;
    for (const Probe& p : c.probes) {
      char line[128];
      std::snprintf(line, sizeof line, "Checking %dx%d...\rChecked %dx%d, flow = %d\n", p.gx, p.gy,
                    p.gx, p.gy, p.flow);
      expected += line;
    }
    EXPECT_EQ(out, expected) << c.nx << "x" << c.ny;
    EXPECT_EQ(interval, c.interval) << c.nx << "x" << c.ny;
    // The probes' sizes never stay behind.
    EXPECT_EQ(route.grid_x, 11);
    EXPECT_EQ(route.grid_y, 12);
  }
}

TEST(GridSearch, ComputeGridSizeReportsTheSizeItSettlesOn) {
  // Holds whether the interval table has an entry or the search runs: the
  // table's intervals for small arrays equal the search's.
  RouteNetworkFlowImpl route(false);
  route.set_node(6, 7);
  std::string out = printed_by([&] { route.compute_grid_size(route.grid_x, route.grid_y); });
  EXPECT_EQ(route.grid_x, 22);
  EXPECT_EQ(route.grid_y, 25);
  const std::string found = "Found grid size 22x25.\n";
  ASSERT_GE(out.size(), found.size());
  EXPECT_EQ(out.substr(out.size() - found.size()), found);
  if (route_table_interval(6, 7) != 0) {
    EXPECT_EQ(out, found);
  }
}

TEST(GridSearch, RefusesAtOnceWhenEvenTheFloorCannotFit) {
  // The search could settle no lower than the interval floor, and the
  // floor's model is already beyond any machine: no rule solve, no probe,
  // nothing printed, nothing allocated; the refusal names the floor's grid.
  struct Case {
    int nx, ny;
    const char* grid;
  } cases[] = {
      {1000, 1001, "grid 251252x251503 "},
      {700, 701, "grid 123377x123553 "},
      {1, 2147483647, "grid 3x2147483649 "},  // the strip is too long even at interval 1
  };
  for (const Case& c : cases) {
    for (bool search_only : {false, true}) {
      RouteNetworkFlowImpl route(false);
      route.set_node(c.nx, c.ny);
      route.grid_x = 5;
      route.grid_y = 6;
      std::string line;
      std::string out = printed_by([&] {
        try {
          if (search_only)
            route.search_interval();
          else
            route.compute_grid_size(route.grid_x, route.grid_y);
        } catch (const RouteError& e) {
          line = e.what();
        }
      });
      EXPECT_EQ(out, "") << c.nx << "x" << c.ny;
      EXPECT_NE(line.find("Flow model of " + std::string(c.grid) + "is too large"),
                std::string::npos)
          << line;
      EXPECT_TRUE(route.edges.empty());
      if (search_only) {
        EXPECT_EQ(route.grid_x, 5);
        EXPECT_EQ(route.grid_y, 6);
      }
    }
  }
}

TEST(GridSearch, AKnownFeasibleIntervalEndsTheRange) {
  struct Case {
    int nx, ny;
    int64_t feasible;
    std::vector<Probe> probes;
    int interval;
  } cases[] = {
      {5, 5, 2, {{7, 7, 16}}, 2},
      {5, 5, 1, {}, 1},  // taken as given: no probe at all
      {5, 5, 100, {{19, 19, 25}, {13, 13, 25}, {7, 7, 16}}, 2},  // above the usual end: ignored
      {6, 7, 3, {{15, 17, 40}}, 3},
  };
  for (const Case& c : cases) {
    RouteNetworkFlowImpl route(false);
    route.set_node(c.nx, c.ny);
    int interval = 0;
    std::string out = printed_by([&] { interval = route.search_interval(c.feasible); });
    std::string expected;
    for (const Probe& p : c.probes) {
      char line[128];
      std::snprintf(line, sizeof line, "Checking %dx%d...\rChecked %dx%d, flow = %d\n", p.gx, p.gy,
                    p.gx, p.gy, p.flow);
      expected += line;
    }
    EXPECT_EQ(out, expected) << c.nx << "x" << c.ny << " feasible " << c.feasible;
    EXPECT_EQ(interval, c.interval) << c.nx << "x" << c.ny;
  }
}

TEST(GridSearch, KnownFeasibleIntervalsLeaveTheResultUnchanged) {
  // Thin arrays take interval 1; the rule backend's interval bounds the
  // rest. Either way the search settles where the unbounded one does.
  EXPECT_EQ(known_feasible_interval(1, 1001), 1);
  EXPECT_EQ(known_feasible_interval(1002, 2), 1);
  EXPECT_EQ(known_feasible_interval(0, 5), 0);
  for (int nx = 1; nx <= 9; ++nx) {
    for (int ny = nx; ny <= 11; ny += 2) {
      const int64_t bound = known_feasible_interval(nx, ny);
      ASSERT_GE(bound, 1) << nx << "x" << ny;
      RouteNetworkFlowImpl plain(false), bounded(false);
      plain.set_node(nx, ny);
      bounded.set_node(nx, ny);
      int want = 0, got = 0;
      printed_by([&] { want = plain.search_interval(); });
      printed_by([&] { got = bounded.search_interval(bound); });
      EXPECT_EQ(got, want) << nx << "x" << ny << " bound " << bound;
      EXPECT_LE(want, bound) << nx << "x" << ny;
    }
  }
}

TEST(GridSearch, StandaloneSearchIgnoresTheTable) {
  std::string out;
  int interval = 0;
  out = printed_by([&] { interval = network_flow_interval(6, 7); });
  EXPECT_EQ(interval, 3);
  EXPECT_NE(out.find("Checked 22x25, flow = 42\n"), std::string::npos);
  EXPECT_EQ(network_flow_interval(0, 3), -1);
}

}  // namespace
