#include "flow/interval_floor.h"

#include <climits>

#include "flow/flow_test_util.h"

namespace {

TEST(IntervalFloor, CountsTheRingAtTheFirstNodes) {
  struct Case {
    int64_t nx, ny, floor;
  } cases[] = {
      {1, 1, 1},    {1, 1001, 1},    {1002, 1, 1},      {2, 2, 1},   {2, 1000, 1},
      {3, 3, 2},    {5, 5, 2},       {6, 7, 2},         {3, 601, 2}, {7, 601, 4},
      {10, 601, 5}, {700, 701, 176}, {1000, 1001, 251}, {0, 5, 0},   {5, -1, 0},
      {INT_MAX, INT_MAX, 536870913},  // 64-bit products: no overflow
  };
  for (const Case& c : cases) EXPECT_EQ(interval_floor(c.nx, c.ny), c.floor) << c.nx << "x" << c.ny;
}

TEST(IntervalFloor, NeverAboveTheIntervalTable) {
  // The table holds intervals at which every node escapes, so none may lie
  // below the floor.
  for (int nx = 1; nx <= 600; ++nx) {
    for (int ny = 1; ny <= 600; ++ny) {
      const int table = route_table_interval(nx, ny);
      if (table == 0) continue;
      ASSERT_LE(interval_floor(nx, ny), table) << nx << "x" << ny;
    }
  }
}

TEST(IntervalFloor, BelowTheFloorSomeNodeIsStuck) {
  // The counting argument on the real network: one interval below the
  // floor the maximum flow falls short of the node count.
  int checked = 0;
  for (int nx = 2; nx <= 12; ++nx) {
    for (int ny = nx; ny <= 14; ny += 3) {
      const int64_t k = interval_floor(nx, ny);
      if (k < 2) continue;
      auto route = on_grid(nx, ny, int(k) - 1, false);
      int s, t;
      route->build_model(s, t);
      EXPECT_LT(route->compute_maximum_flow(s, t, Route::StepCallback()), nx * ny)
          << nx << "x" << ny << " at " << k - 1;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
