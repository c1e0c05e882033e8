/*
 * Exercises a route's coordinate arithmetic, grid sizing, totals and validity check on small
 * hand-built routes. The tests set the node counts, grid or paths they need directly on the route,
 * because the calls under test read them from there. _validate() reports a fault both by returning
 * false and by printing a line to stdout, so its tests capture the output and compare it whole.
 */
#include "model/geometry/route.h"

#include <gtest/gtest.h>

#include "testing/test_routes.h"

namespace {

TEST(RouteGeometryTest, NumberingAndPlacement) {
  FixedRoute r;
  r.set_node(3, 2);
  r.grid_x = 4 * (3 + 1) + 1;
  r.grid_y = 4 * (2 + 1) + 1;
  EXPECT_EQ(r.grid_x, 17);
  EXPECT_EQ(r.grid_y, 13);
  int x, y, i, j;
  r._node2grid(0, 0, x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 4);
  // The interval is (17 - 1) / (3 + 1) = 4 and nodes start one interval in, so node (2,1) lies at
  // (3 * 4, 2 * 4).
  r._node2grid(2, 1, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 8);
  // Ids count along y first: 2 * node_y + 1 = 5. Grid ids below do the same with grid_y = 13 as
  // the stride.
  EXPECT_EQ(r._node2id(2, 1), 5);
  r._id2node(5, i, j);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(r._grid2id(5, 7), 5 * 13 + 7);
  r._id2grid(5 * 13 + 7, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
}

TEST(RouteGridSizeTest, MissingEntriesAnswerMinusOne) {
  FixedRoute r;
  const std::pair<int, int> no_entry[] = {{1001, 5}, {5, 1001}, {0, 5}, {5, 0}, {601, 601}, {601, 3}};
  for (auto [nx, ny] : no_entry) {
    r.node_x = nx;
    r.node_y = ny;
    // Starting from 7 proves that the call itself writes -1 to both outputs.
    int gx = 7, gy = 7;
    r.compute_grid_size(gx, gy);
    EXPECT_EQ(gx, -1) << nx << "x" << ny;
    EXPECT_EQ(gy, -1) << nx << "x" << ny;
  }
}

TEST(RouteGridSizeTest, EntriesGiveTheGridOfTheirInterval) {
  FixedRoute r;
  for (int nx = 1; nx <= 12; ++nx)
    for (int ny = 1; ny <= 12; ++ny) {
      int k = route_table_interval(nx, ny);
      if (k == 0) continue;  // rows not generated yet
      r.node_x = nx;
      r.node_y = ny;
      r.compute_grid_size(r.grid_x, r.grid_y);
      EXPECT_EQ(r.grid_x, k * (nx + 1) + 1);
      EXPECT_EQ(r.grid_y, k * (ny + 1) + 1);
    }
}

TEST(RouteTest, SetNodeRefusesCountsBelowOneAndKeepsTheGrid) {
  FixedRoute r;
  ASSERT_TRUE(r.set_node(2, 2));
  r.grid_x = r.grid_y = 7;
  r.paths.push_back(make_path({{2, 2}, {2, 0}}));
  EXPECT_FALSE(r.set_node(0, 5));
  EXPECT_FALSE(r.set_node(5, -1));
  EXPECT_EQ(r.node_x, 2);
  EXPECT_EQ(r.paths.size(), 1u);
  // An accepted call drops the paths, while the grid stays at 7.
  EXPECT_TRUE(r.set_node(4, 4));
  EXPECT_EQ(r.node_x, 4);
  EXPECT_EQ(r.node_y, 4);
  EXPECT_TRUE(r.paths.empty());
  EXPECT_EQ(r.grid_x, 7);
  EXPECT_EQ(r.grid_y, 7);
}

TEST(RouteTest, LengthAndNodesum) {
  FixedRoute r;
  EXPECT_EQ(r.length(), 0.0);
  EXPECT_EQ(r.nodesum(), 0);
  r.paths.push_back(make_path({{2, 2}, {2, 0}}));
  r.paths.push_back(make_path({{4, 4}, {5, 4}, {5, 6}}));
  r.paths.push_back(Path());
  // Lengths add up as 2 + (1 + 2) + 0 and points as 2 + 3 + 0.
  EXPECT_EQ(r.length(), 5.0);
  EXPECT_EQ(r.nodesum(), 5);
}

TEST(RouteValidateTest, ReportsSharedPointsAndMissingRoutes) {
  FixedRoute r;
  r.set_node(2, 2);
  r.grid_x = r.grid_y = 7;
  r.paths = {make_path({{2, 2}, {2, 0}}), make_path({{2, 4}, {0, 4}}), make_path({{4, 2}, {6, 2}}),
             make_path({{4, 4}, {5, 4}, {5, 6}})};
  testing::internal::CaptureStdout();
  EXPECT_TRUE(r._validate());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // The second route runs into (1,1), held by the first, and the third has a single point. Both
  // lines are expected, so checking goes on after a fault.
  r.paths = {make_path({{1, 1}, {1, 0}}), make_path({{2, 1}, {1, 1}, {1, 0}}), make_path({{3, 3}})};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(r._validate());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[2,1] path illegal\n[3,3] : no path\n");
}

TEST(RouteValidateTest, ExitPointsMayMeetButCrossingsMayNot) {
  FixedRoute r;
  r.grid_x = r.grid_y = 5;
  // Both end on (0,2): the exit itself is not claimed.
  r.paths = {make_path({{2, 2}, {0, 2}}), make_path({{1, 3}, {1, 2}, {0, 2}})};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(r._validate());  // the second passes (1,2), claimed by the first
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[1,3] path illegal\n");
  // A route leaving the grid is reported, not walked out of bounds.
  r.paths = {make_path({{2, 2}, {2, -3}})};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(r._validate());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[2,2] path illegal\n");
}

}  // namespace
