#include "model/geometry/step_change_finder.h"

#include <gtest/gtest.h>

namespace {

class Steps : public Route {
 public:
  void compute(StepCallback) override {}
};

Path path_of(const std::vector<Vertex>& points) { return Path(points); }

std::vector<int> found(StepChangeFinder& finder, const Route& route) {
  finder.find(route);
  std::vector<int> ids = finder.changed();
  finder.finish(route);
  return ids;
}

Steps three_routes() {
  Steps route;
  route.set_node(3, 1);
  route.grid_x = route.grid_y = 9;
  route.paths = {path_of({{2, 2}, {2, 0}}), path_of({{4, 2}, {4, 0}}), path_of({{6, 2}, {6, 0}})};
  return route;
}

TEST(StepChangeFinder, TheFirstStepAndAnotherFrameRestart) {
  Steps route = three_routes();
  StepChangeFinder finder;
  EXPECT_EQ(found(finder, route), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(finder.restarted());
  EXPECT_TRUE(found(finder, route).empty());
  EXPECT_FALSE(finder.restarted());
  route.grid_x = 10;
  EXPECT_EQ(found(finder, route).size(), 3u);
  EXPECT_TRUE(finder.restarted());
  route.paths.pop_back();
  EXPECT_EQ(found(finder, route).size(), 2u);
  EXPECT_TRUE(finder.restarted());
  EXPECT_EQ(finder.last().paths, route.paths);
}

// A route rewritten in place, in the same storage and with as many points,
// is found: routes are told apart by their points, not their addresses.
TEST(StepChangeFinder, ARouteRewrittenInPlaceIsFound) {
  Steps route = three_routes();
  StepChangeFinder finder;
  found(finder, route);
  const void* storage = route.paths[1].storage();
  const Path moved = path_of({{4, 2}, {8, 2}});
  route.paths[1] = moved;  // a copy into the storage it has
  ASSERT_EQ(route.paths[1].storage(), storage);
  EXPECT_EQ(found(finder, route), std::vector<int>{1});
  EXPECT_EQ(finder.last().paths[1], route.paths[1]);
}

// The solver's list serves only right after the step this finder saw, and
// names each route once.
TEST(StepChangeFinder, TakesTheSolversListOnlyRightAfterTheStepItSaw) {
  Steps route = three_routes();
  StepChangeFinder finder;
  found(finder, route);
  route.paths[2] = path_of({{6, 2}, {8, 2}});
  route.step_changes.list_next();
  route.step_changes.add(2);
  route.step_changes.add(2);
  EXPECT_EQ(found(finder, route), std::vector<int>{2});
  // A step passes unseen: the next list does not name its change.
  route.paths[0] = path_of({{2, 2}, {0, 2}});
  route.step_changes.list_next();
  route.step_changes.add(0);
  route.paths[1] = path_of({{4, 2}, {4, 8}});
  route.step_changes.list_next();
  route.step_changes.add(1);
  EXPECT_EQ(found(finder, route), (std::vector<int>{0, 1}));
  EXPECT_EQ(finder.last().paths, route.paths);
}

// Until a changed route is taken, the copy holds its old path.
TEST(StepChangeFinder, TheCopyHoldsAnOldPathUntilItIsTaken) {
  Steps route = three_routes();
  StepChangeFinder finder;
  found(finder, route);
  const Path old0 = route.paths[0], old1 = route.paths[1];
  route.paths[0] = path_of({{2, 2}, {0, 2}});
  route.paths[1] = path_of({{4, 2}, {4, 8}});
  finder.find(route);
  EXPECT_EQ(finder.last().paths[0], old0);
  finder.take(0, route);
  EXPECT_EQ(finder.last().paths[0], route.paths[0]);
  EXPECT_EQ(finder.last().paths[1], old1);
  finder.finish(route);
  EXPECT_EQ(finder.last().paths[1], route.paths[1]);
}

}  // namespace
