#include "app/step_cost.h"

#include <gtest/gtest.h>

namespace {

class Steps : public Route {
 public:
  void compute(StepCallback) override {}
};

Path path_of(const std::vector<Vertex>& points) { return Path(points); }

TEST(StepCostTest, EqualsTheRouteLengthBitForBitAcrossSteps) {
  Steps route;
  StepCost cost;
  // Diagonal steps give lengths whose sum depends on the order of adding.
  route.paths = {path_of({{0, 0}, {3, 3}}), path_of({{5, 0}, {5, 7}, {6, 8}}), path_of({})};
  EXPECT_EQ(cost.total(route), route.length());
  route.paths[2] = path_of({{9, 9}, {1, 1}});             // a route appears
  EXPECT_EQ(cost.total(route), route.length());
  route.paths[0] = path_of({{0, 0}, {0, 4}});               // same size, other points
  EXPECT_EQ(cost.total(route), route.length());
  route.paths.push_back(path_of({{2, 2}, {2, 0}, {3, 1}}));  // more routes
  EXPECT_EQ(cost.total(route), route.length());
  route.paths.resize(1);                                   // fewer
  EXPECT_EQ(cost.total(route), route.length());
  route.paths.clear();
  EXPECT_EQ(cost.total(route), 0.0);
}

// Whole lengths keep an exact total that a 45° step suspends while it
// stands; long routes test the total past what a float would hold.
TEST(StepCostTest, WholeLengthsStayExactAsA45DegreeStepComesAndGoes) {
  Steps route;
  StepCost cost;
  const int far = 1 << 30;
  route.paths = {path_of({{0, 0}, {far, 0}, {far, far}}), path_of({{1, 1}, {1, 8}}), path_of({})};
  for (int step = 0; step < 40; ++step) {
    const size_t id = size_t(step % 3);
    if (step % 7 == 3)
      route.paths[id] = path_of({{0, 0}, {step, step}});  // a 45° step
    else
      route.paths[id] = path_of({{0, 0}, {0, far - step}, {step, far - step}});
    route.step_changes.list_next();
    route.step_changes.add(int(id));
    EXPECT_EQ(cost.total(route), route.length()) << "step " << step;
  }
  route.paths.resize(1);
  EXPECT_EQ(cost.total(route), route.length());
}

// A solver's list replaces the comparison only when it follows the step
// this cost saw last; a list after a gap is not trusted.
TEST(StepCostTest, TakesTheSolversListOnlyRightAfterTheStepItSaw) {
  Steps route;
  StepCost cost;
  route.paths = {path_of({{0, 0}, {3, 3}}), path_of({}), path_of({{5, 0}, {5, 7}, {6, 8}})};
  route.step_changes.list_next();
  for (int id : {0, 1, 2}) route.step_changes.add(id);
  EXPECT_EQ(cost.total(route), route.length());
  route.paths[1] = path_of({{9, 9}, {1, 1}});
  route.step_changes.list_next();
  route.step_changes.add(1);
  EXPECT_EQ(cost.total(route), route.length());
  // Two steps pass unseen: the list of the last names only its own change.
  route.paths[0] = path_of({{0, 0}, {0, 4}});
  route.step_changes.list_next();
  route.paths[2] = path_of({{5, 0}, {9, 0}});
  route.step_changes.list_next();
  route.step_changes.add(2);
  EXPECT_EQ(cost.total(route), route.length());
  route.paths[1] = path_of({});
  route.step_changes.unlisted();
  EXPECT_EQ(cost.total(route), route.length());
}

}  // namespace
