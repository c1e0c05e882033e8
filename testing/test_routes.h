// Helpers for tests that set a solution by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry/path.h"
#include "model/geometry/route.h"

// A route that computes nothing: tests fill its counts, grid and paths.
class FixedRoute : public Route {
 public:
  void compute(StepCallback) override {}
};

// Problem lines as a loaded solution's check gives them: the lines, then
// their number ("2 problems") when there are any.
inline std::string with_problem_count(const std::string& lines) {
  const auto n = std::count(lines.begin(), lines.end(), '\n');
  return n == 0 ? lines : lines + std::to_string(n) + (n == 1 ? " problem\n" : " problems\n");
}

// A path made by appending the points in order (collinear runs merge).
inline Path make_path(std::initializer_list<Vertex> points) {
  Path p;
  for (const Vertex& v : points) p.append(v);
  return p;
}

// The worked example: 2 x 2 nodes at interval 2 on a 7 x 7 grid, every
// node routed.
inline FixedRoute worked_example_route() {
  FixedRoute r;
  r.set_node(2, 2);
  r.grid_x = r.grid_y = 7;
  r.paths = {make_path({{2, 2}, {2, 0}}), make_path({{2, 4}, {0, 4}}), make_path({{4, 2}, {6, 2}}),
             make_path({{4, 4}, {5, 4}, {5, 6}})};
  return r;
}

using Coords = std::vector<std::pair<int, int>>;

// The points of a path as (x, y) pairs, for comparisons in tests.
inline Coords coords(const Path& p) {
  Coords out;
  for (const Vertex& v : p) out.emplace_back(v.x, v.y);
  return out;
}
