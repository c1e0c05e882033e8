#include "model/check/unrouted_pins.h"

#include <gtest/gtest.h>

#include "testing/test_routes.h"

namespace {

TEST(UnroutedPinsTest, EachWayOfLackingARoute) {
  struct Case {
    const char* what;
    int node;
    Path path;
    int64_t expected;
  } cases[] = {
      {"all routed", 3, make_path({{4, 4}, {5, 4}, {5, 6}}), 0},
      {"empty path", 3, Path(), 1},
      {"one point", 3, make_path({{4, 4}}), 1},
      {"starts elsewhere", 3, make_path({{5, 4}, {5, 6}}), 1},
      {"ends inside the grid", 3, make_path({{4, 4}, {4, 5}}), 1},
      // Node 3 runs through node 1's point: node 1 has no route of its own.
      {"through another pin", 3, make_path({{4, 4}, {2, 4}, {2, 6}}), 1},
      {"diagonal through another pin", 3, make_path({{4, 4}, {2, 2}, {2, 0}}), 1},
      {"diagonal between pins", 3, make_path({{4, 4}, {6, 6}}), 0},
      {"far outside the grid", 3, make_path({{4, 4}, {2000000000, 4}}), 1},
      {"leaves through a pin", 3, make_path({{4, 4}, {4, -2000000000}}), 2},
  };
  for (const Case& c : cases) {
    FixedRoute r = worked_example_route();
    r.paths[size_t(c.node)] = c.path;
    EXPECT_EQ(count_unrouted_pins(r), c.expected) << c.what;
  }
}

// What the flow backend leaves when a pin's point carries another pin's
// unit: a copy of the rest of that route. Only the copying pin is unrouted.
TEST(UnroutedPinsTest, ACopiedTailCountsOnce) {
  FixedRoute r = worked_example_route();
  r.paths[3] = make_path({{4, 4}, {4, 2}, {6, 2}});
  r.paths[2] = make_path({{4, 2}, {6, 2}});
  EXPECT_EQ(count_unrouted_pins(r), 1);
}

TEST(UnroutedPinsTest, MissingSlotsAndOddCounts) {
  FixedRoute r = worked_example_route();
  r.paths.resize(1);
  EXPECT_EQ(count_unrouted_pins(r), 3);
  r.paths.clear();
  r.node_x = 0;
  EXPECT_EQ(count_unrouted_pins(r), 0);
  FixedRoute tiny = worked_example_route();
  tiny.grid_x = tiny.grid_y = 2;  // no lattice: every start is wrong
  EXPECT_EQ(count_unrouted_pins(tiny), 4);
}

}  // namespace
