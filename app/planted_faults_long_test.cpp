// Faults planted in a 600 x 600 rule solve, far beyond the sizes a
// point-by-point walk can check: one route bent through a point of another,
// one pair of 45-degree steps crossing, and one route with a step neither
// straight nor at 45 degrees that then runs down another route's column
// (both faults named). The full check names each with the
// route's line, as the check of a loaded file does (route k on line k + 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/util/available_memory.h"
#include "model/check/solution_check.h"
#include "model/threads/usable_threads.h"

namespace {

std::shared_ptr<Route> solve(int n) {
  std::FILE* discard = std::fopen("/dev/null", "w");
  std::shared_ptr<Route> r = get_rule_based_algo();
  r->set_output(discard);
  r->set_node(n, n);
  r->compute(Route::StepCallback());
  std::fclose(discard);
  return r;
}

// Routes leaving through the top border (y = 0) on a straight run down
// from y >= 4, by the column of their exit.
std::vector<std::pair<int, size_t>> top_exits(const Route& r) {
  std::vector<std::pair<int, size_t>> exits;
  for (size_t k = 0; k < r.paths.size(); ++k) {
    const Path& p = r.paths[k];
    if (p.size() >= 2 && p.back().y == 0 && p.before_back().x == p.back().x && p.before_back().y >= 4)
      exits.emplace_back(p.back().x, k);
  }
  std::sort(exits.begin(), exits.end());
  return exits;
}

std::string text(int64_t x, int64_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

TEST(PlantedFaults, LargeSolutionNamesEachFaultWithItsLine) {
  std::shared_ptr<Route> solved = solve(600);
  Route& r = *solved;
  const std::vector<std::pair<int, size_t>> exits = top_exits(r);
  ASSERT_GE(exits.size(), 4u);

  // Two neighbouring exits: the later route turns along row 1 to the
  // other's column and leaves there; the first point it shares is (x, 1).
  size_t a = exits[0].second, b = exits[1].second;
  const size_t owner = std::min(a, b), bent = std::max(a, b);
  std::vector<Vertex> points;
  r.paths[bent].copy_to(points);
  const int32_t to_x = r.paths[owner].back().x;
  points.back().y = 1;
  points.push_back(Vertex(to_x, 1));
  points.push_back(Vertex(to_x, 0));
  r.paths[bent] = Path(points);

  // Another route, with no exit in the next column, ends in a loop of two
  // crossing 45-degree steps: (x,3) -> (x+1,2) -> (x+1,3) -> (x,2) -> (x,0).
  size_t at = exits.size() / 2;
  while (at + 2 < exits.size() && exits[at + 1].first - exits[at].first < 3) ++at;
  const size_t crossed = exits[at].second;
  r.paths[crossed].copy_to(points);
  const int32_t x = points.back().x;
  points.back() = Vertex(x, 3);
  for (Vertex v : {Vertex(x + 1, 2), Vertex(x + 1, 3), Vertex(x, 2), Vertex(x, 0)}) points.push_back(v);
  r.paths[crossed] = Path(points);

  // The last exit's route steps aside at a slant onto a route two or more
  // columns away and follows it to the border.
  const size_t side = exits.back().second;
  size_t follow = exits.size() - 2;
  while (follow > at + 1 && exits.back().first - exits[follow].first < 2) --follow;
  ASSERT_GT(follow, at + 1);
  const size_t followed = exits[follow].second;
  const int32_t side_x = r.paths[side].back().x, follow_x = r.paths[followed].back().x;
  const int32_t top = std::min(r.paths[side].before_back().y, r.paths[followed].before_back().y);
  r.paths[side].copy_to(points);
  points.pop_back();
  if (points.back().y > top) points.push_back(Vertex(side_x, top));
  for (Vertex v : {Vertex(follow_x, top - 1), Vertex(follow_x, 0)}) points.push_back(v);
  r.paths[side] = Path(points);

  const CheckedRoutes routes{r.paths.size(),
                             [&r](size_t k, std::vector<Vertex>& buffer) { return RoutePoints(r.paths[k], buffer); },
                             [](size_t k) { return "line " + std::to_string(k + 1); },
                             [&r](size_t k) { return &r.paths[k]; }};
  ProblemReport report;
  EXPECT_EQ(check_solution(r, routes, available_memory_bytes(), report, usable_threads()),
            "");
  std::ostringstream lines;
  report.print(lines);
  const std::string line = "line " + std::to_string(crossed + 1);
  auto named = [](size_t k) { return "line " + std::to_string(k + 1) + ": route " + std::to_string(k + 1); };
  const std::string slant = named(side) + ": the step from " + text(side_x, top) + " to " +
                            text(follow_x, top - 1) + " is neither straight nor at 45 degrees\n";
  const std::string bent_line = named(bent) + ": grid point " + text(to_x, 1) + " lies on route " +
                                std::to_string(owner + 1) + " too\n";
  const std::string follow_line = named(std::max(side, followed)) + ": grid point " + text(follow_x, top - 1) +
                                  " lies on route " + std::to_string(std::min(side, followed) + 1) + " too\n";
  EXPECT_EQ(lines.str(), slant + (bent < std::max(side, followed) ? bent_line + follow_line : follow_line + bent_line) +
                             line + ": routes " + std::to_string(crossed + 1) + " and " + std::to_string(crossed + 1) +
                             " cross between " + text(x, 2) + " and " + text(x + 1, 3) + "\n");
}

}  // namespace
