// Helpers for tests that set a solution by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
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

// A ball map from its rows, top row first: `o` a signal ball, `g` a ball
// that needs no route, `.` no ball.
inline std::shared_ptr<BallMap> map_of_rows(const std::vector<std::string>& rows) {
  auto map = std::make_shared<BallMap>();
  map->node_y = int(rows.size());
  map->node_x = rows.empty() ? 0 : int(rows[0].size());
  map->kinds.resize(size_t(map->node_x) * size_t(map->node_y));
  for (int j = 0; j < map->node_y; ++j)
    for (int i = 0; i < map->node_x; ++i) {
      const char k = rows[size_t(j)][size_t(i)];
      map->kinds[size_t(i) * size_t(map->node_y) + size_t(j)] =
          k == 'o' ? BallKind::kSignal : k == 'g' ? BallKind::kNoRoute : BallKind::kNone;
    }
  return map;
}

// Makes a solved full array the solution of `map` (of the same counts):
// the routes of positions that are no signal ball are dropped. `layered`
// puts each ring of signal balls on a board layer of its own, the outer
// ring on the top; returns the layers used.
inline int attach_map(Route& route, std::shared_ptr<BallMap> map, bool layered) {
  route.ball_map = map;
  if (layered) route.path_layers.assign(route.paths.size(), 0);
  int layers = 0;
  for (int i = 0; i < map->node_x; ++i)
    for (int j = 0; j < map->node_y; ++j) {
      const size_t id = size_t(route._node2id(i, j));
      if (map->at(i, j) != BallKind::kSignal) {
        route.paths[id] = Path();
      } else if (layered) {
        const int ring = std::min(std::min(i, map->node_x - 1 - i), std::min(j, map->node_y - 1 - j));
        route.path_layers[id] = uint8_t(ring + 1);
        layers = std::max(layers, ring + 1);
      }
    }
  return layers;
}
