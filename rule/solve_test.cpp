/*
 * Checks whole solves on the reference engine by their printed text, stages and routes. Small
 * arrays are compared with exact expected values, while the larger sets go through
 * solution_defect(). solve_at() fixes the interval and goes straight to route_at_grid(); solve()
 * runs compute(), which chooses the interval itself or takes the direct routes.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "rule/rule_test_util.h"

namespace {

// Solves at interval k (as if the table or the search had chosen it).
std::string solve_at(RouteRuleBasedImpl& r, int k, Route::StepCallback step = nullptr) {
  OutputCapture out;
  r.set_output(out.file());
  set_grid(r, k);
  r.route_at_grid(step);
  return out.text();
}

std::string solve(RouteRuleBasedImpl& r) {
  OutputCapture out;
  r.set_output(out.file());
  r.compute(nullptr);
  return out.text();
}

TEST(Solve, ThreeByThree) {
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(3, 3);
  std::vector<size_t> routed_per_step;
  // Each stage lists the routes it adds, the display's only changes.
  std::vector<std::vector<int>> listed;
  uint64_t serial = r.step_changes.serial();
  std::string text = solve_at(r, 2, [&](const Route* self) {
    EXPECT_EQ(self, &r);
    size_t n = 0;
    // Paths start empty and gain their points at their own stage, so two or more points mark a
    // node that is already routed.
    for (const Path& p : self->paths) n += p.size() >= 2;
    routed_per_step.push_back(n);
    // serial still belongs to the previous step here, so each list must follow on from the one
    // seen before.
    EXPECT_TRUE(self->step_changes.listed_after(serial));
    serial = self->step_changes.serial();
    listed.push_back(self->step_changes.ids());
  });
  // At interval 2 the grid is (3 + 1) * 2 = 8 wide. Eight routes of length 2 and the centre's 1 +
  // 1 + 3 = 5 give cost 21; their 8 * 2 + 4 points give nodesum 20.
  EXPECT_EQ(text,
            "Found grid size: 8x8\n\r1/4 done\r2/4 done\r3/4 done\r4/4 done"
            "\rFinished, node_x = 3, node_y = 3, cost = 21, interval = 2, nodesum = 20\n");
  const Points expected[9] = {{{2, 2}, {0, 2}}, {{2, 4}, {0, 4}}, {{2, 6}, {0, 6}},
                              {{4, 2}, {4, 0}}, {{4, 4}, {4, 3}, {5, 3}, {5, 0}},
                              {{4, 6}, {4, 8}}, {{6, 2}, {8, 2}}, {{6, 4}, {8, 4}},
                              {{6, 6}, {8, 6}}};
  for (int id = 0; id < 9; ++id) EXPECT_EQ(points_of(r.paths[size_t(id)]), expected[id]) << id;
  const int stages[9] = {1, 0, 1, 0, 1, 0, 2, 0, 1};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.node_stage[i][j], stages[(i - 1) * 3 + j - 1]);
  // Running totals: stages 0, 1 and 2 add 4, 4 and 1 routes.
  EXPECT_EQ(routed_per_step, (std::vector<size_t>{4, 8, 9}));
  EXPECT_EQ(listed, (std::vector<std::vector<int>>{{1, 3, 5, 7}, {0, 2, 4, 8}, {6}}));
  EXPECT_EQ(solution_defect(r, true), "");
}

TEST(Solve, FourByFour) {
  RouteRuleBasedImpl r(RuleEngine::reference);
  r.set_node(4, 4);
  std::string text = solve_at(r, 2);
  EXPECT_NE(text.find("cost = 44, interval = 2, nodesum = 40\n"), std::string::npos) << text;
  EXPECT_EQ(points_of(r.paths[0]), (Points{{2, 2}, {0, 2}}));
  EXPECT_EQ(points_of(r.paths[15]), (Points{{8, 8}, {10, 8}}));
  for (int c : {1, 4})
    for (int d : {1, 4}) EXPECT_EQ(r.node_stage[c][d], 2);
  EXPECT_EQ(solution_defect(r, true), "");
}

struct DirectCase {
  int nx, ny;
  const char* grid_line;
  std::vector<Points> routes;  // empty: checked by rule below
};

// compute() takes the direct way when the smaller side is at most 2, so each node has one straight
// step to the border.
TEST(Solve, DirectRoutesForThinArrays) {
  const DirectCase cases[] = {
      {1, 1, "Found grid size: 2x2\n", {{{1, 1}, {0, 1}}}},
      {2, 2, "Found grid size: 3x3\n",
       {{{1, 1}, {0, 1}}, {{1, 2}, {0, 2}}, {{2, 1}, {3, 1}}, {{2, 2}, {3, 2}}}},
      {5, 2, "Found grid size: 6x3\n", {}},
      {2, 7, "Found grid size: 3x8\n", {}},
  };
  for (const DirectCase& c : cases) {
    RouteRuleBasedImpl r(RuleEngine::reference);
    r.set_node(c.nx, c.ny);
    std::string text = solve(r);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.grid_line);
    // Direct solves call print_summary(false), which leaves nodesum out.
    EXPECT_EQ(text.find("nodesum"), std::string::npos);
    EXPECT_EQ(r.interval, 1);
    EXPECT_EQ(r.grid_x, c.nx + 2);
    ASSERT_EQ(r.paths.size(), size_t(c.nx * c.ny));
    for (int i = 1; i <= c.nx; ++i)
      for (int j = 1; j <= c.ny; ++j) {
        // Paths are in row order: in the 5 x 2 array node (3, 2) has index 2 * 2 + 2 - 1 = 5.
        const Path& p = r.paths[size_t((i - 1) * c.ny + j - 1)];
        Points want;
        if (!c.routes.empty())
          want = c.routes[size_t((i - 1) * c.ny + j - 1)];
        else if (c.nx > 2)
          want = {{i, j}, {i, j == 1 ? 0 : 3}};
        else
          want = {{i, j}, {i == 1 ? 0 : 3, j}};
        EXPECT_EQ(points_of(p), want) << c.nx << "x" << c.ny << " " << i << "," << j;
      }
    EXPECT_EQ(solution_defect(r, true), "");
  }
  RouteRuleBasedImpl one(RuleEngine::reference);
  one.set_node(1, 1);
  EXPECT_EQ(solve(one), "Found grid size: 2x2\n\rFinished, node_x = 1, node_y = 1, cost = 1, "
                        "interval = 1\n");
}

// Intervals batch mode gives for every 3 <= m <= n <= 30.
const std::map<std::pair<int, int>, int>& batch_intervals() {
  // Built once, on the first call, as the batch run covers every size; keys hold the larger side
  // first.
  static const std::map<std::pair<int, int>, int> table = [] {
    std::map<std::pair<int, int>, int> t;
    std::istringstream in(batch_text(3, 30, RuleEngine::reference));
    int n, m, k;
    while (in >> n >> m >> k) t[{n, m}] = k;
    return t;
  }();
  return table;
}

TEST(SolveProperty, EveryArrayUpToThirtyAtItsBatchInterval) {
  for (const auto& [size, k] : batch_intervals())
    for (bool transposed : {false, true}) {
      // The table has no entry for n < m, so the swapped array borrows the interval of its mirror;
      // squares run twice.
      int n = transposed ? size.second : size.first, m = transposed ? size.first : size.second;
      RouteRuleBasedImpl r(RuleEngine::reference);
      r.set_node(n, m);
      solve_at(r, k);
      EXPECT_EQ(solution_defect(r, true), "") << n << "x" << m << " at " << k;
    }
}

TEST(SolveProperty, LargerArrays) {
  // The third number is the interval, with 0 asking for the search below.
  const int cases[][3] = {{100, 100, 30}, {60, 45, 0}, {77, 31, 0}};
  for (const auto& c : cases) {
    RouteRuleBasedImpl r(RuleEngine::reference);
    r.set_node(c[0], c[1]);
    int k = c[2];
    if (k == 0) {
      // The smallest interval that routes both checked quadrants.
      for (k = 2; !r.check_d(k); ++k) {
      }
    }
    solve_at(r, k);
    EXPECT_EQ(solution_defect(r, true), "") << c[0] << "x" << c[1] << " at " << k;
  }
}

// Above the batch interval the fans of an even middle can route a node and
// its point mirror both; the mirror step must not convert them twice.
TEST(SolveProperty, NoOverlapAboveTheBatchInterval) {
  {
    // One above the interval 2 that FourByFour uses.
    RouteRuleBasedImpl r(RuleEngine::reference);
    r.set_node(4, 4);
    solve_at(r, 3);
    EXPECT_EQ(solution_defect(r, true), "");
  }
  for (int n = 3; n <= 14; ++n)
    for (int m = 3; m <= 14; ++m) {
      int base = batch_intervals().at({std::max(n, m), std::min(n, m)});
      for (int k = base + 1; k <= std::max(n, m) + 2; ++k) {
        RouteRuleBasedImpl r(RuleEngine::reference);
        r.set_node(n, m);
        set_grid(r, k);
        OutputCapture out;
        r.set_output(out.file());
        // A solve may fail at these intervals: a false return is no test failure, and only arrays
        // with all quadrants routed are checked.
        if (r.route_at_grid(nullptr)) {
          EXPECT_EQ(solution_defect(r, true), "") << n << "x" << m << " at " << k;
        }
      }
    }
}

}  // namespace
