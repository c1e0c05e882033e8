#include "app/unrouted_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testing/test_routes.h"

namespace {

TEST(UnroutedReportTest, UnroutedPinsAreReportedInOneLine) {
  FixedRoute r;
  r.set_node(2, 2);
  r.grid_x = r.grid_y = 7;
  r.paths = {make_path({{2, 2}, {2, 0}}), Path(), make_path({{4, 2}, {6, 2}}), make_path({{4, 4}})};
  std::ostringstream err;
  EXPECT_TRUE(report_unrouted_pins(r, err));
  EXPECT_EQ(err.str(), "2 of 4 pins have no route\n");

  r.paths[1] = make_path({{2, 4}, {0, 4}});
  r.paths[3] = make_path({{4, 4}, {5, 4}, {5, 6}});
  std::ostringstream none;
  EXPECT_FALSE(report_unrouted_pins(r, none));
  EXPECT_EQ(none.str(), "");

  // Diagonal steps that cross: a line for each crossing, both pins unrouted.
  r.paths[0] = make_path({{2, 2}, {1, 3}, {0, 3}});
  r.paths[1] = make_path({{2, 4}, {2, 3}, {1, 2}, {1, 0}});
  std::ostringstream crossed;
  EXPECT_TRUE(report_unrouted_pins(r, crossed));
  EXPECT_EQ(crossed.str(), "routes 1 and 2 cross between (1,2) and (2,3)\n2 of 4 pins have no route\n");
}

TEST(UnroutedReportTest, SolvesGetTheFullCheck) {
  // Every pin reaches the border, but routes 3 and 4 share (5,2), away
  // from the pins: only the full check sees it.
  FixedRoute r = worked_example_route();
  r.paths[3] = make_path({{4, 4}, {5, 4}, {5, 2}, {6, 2}});
  std::ostringstream err;
  EXPECT_TRUE(report_unrouted_pins(r, err));
  EXPECT_EQ(err.str(), "route 4: grid point (5,2) lies on route 3 too\n");
}

}  // namespace
