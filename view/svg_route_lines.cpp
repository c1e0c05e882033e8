/*
 * Reduces each route to straight runs and finds routes whose runs are equal. Runs hold no
 * position, so routes that start at different nodes can share a shape. SharedShapes relies on
 * RouteLine::assign choosing the writing end by the same rule for every route.
 */
#include "view/svg_route_lines.h"

#include <algorithm>
#include <unordered_map>

#include "view/drawing_geometry.h"

namespace {

using Run = RouteLine::Run;

int minus_signs(const Run& r) { return (r.dx < 0) + (r.dy < 0); }
int plus_signs(const Run& r) { return (r.dx > 0) + (r.dy > 0); }

// A route of fewer runs costs less to write than a reference to it.
const size_t kMinSharedRuns = 10;

// Depends on the order of the runs; equal hashes are only a hint, and the constructor compares the
// runs themselves.
uint64_t hash_of(const std::vector<Run>& runs) {
  uint64_t h = 1469598103934665603ull;
  for (const Run& r : runs) {
    h = (h ^ uint64_t(r.dx)) * 1099511628211ull;
    h = (h ^ uint64_t(r.dy)) * 1099511628211ull;
  }
  return h;
}

}  // namespace

void RouteLine::assign(const Path& path) {
  runs.clear();
  auto it = path.begin();
  x = it->x;
  y = it->y;
  int64_t at_x = x, at_y = y;
  // An empty run that the first real step fills; it stays when the route never moves.
  runs.push_back({0, 0});
  for (++it; it != path.end(); ++it) {
    const Vertex v = *it;
    const int64_t step_x = v.x - at_x, step_y = v.y - at_y;
    at_x = v.x;
    at_y = v.y;
    if (step_x == 0 && step_y == 0) continue;
    Run& last = runs.back();
    const bool same_direction =
        last.dx * step_y == last.dy * step_x && last.dx * step_x + last.dy * step_y > 0;
    if (same_direction || (last.dx == 0 && last.dy == 0)) {
      last.dx += step_x;
      last.dy += step_y;
    } else {
      runs.push_back({step_x, step_y});
    }
  }
  // Reversing negates each run, so today's plus signs are the minus signs of the other direction.
  // A single run (-3,-2) counts 2 against 0 and is written from its far end as (3,2). A tie keeps
  // the path's own start.
  int forward = 0, backward = 0;
  for (const Run& r : runs) {
    forward += minus_signs(r);
    backward += plus_signs(r);
  }
  if (backward >= forward) return;
  x = at_x;
  y = at_y;
  std::reverse(runs.begin(), runs.end());
  for (Run& r : runs) r = {-r.dx, -r.dy};
}

SharedShapes::SharedShapes(const Route& route) {
  shape_.assign(route.paths.size(), -1);
  std::unordered_map<uint64_t, int> first_route;  // by hash: the first route of that many runs
  std::vector<int> shape_of_first(route.paths.size(), -1);
  RouteLine line, earlier;
  const int nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const int id = route._node2id(i, j);
      if (!drawing::has_route(route, id)) continue;
      line.assign(route.paths[size_t(id)]);
      if (line.runs.size() < kMinSharedRuns) continue;
      auto found = first_route.emplace(hash_of(line.runs), id);
      if (found.second) continue;
      const int first = found.first->second;
      earlier.assign(route.paths[size_t(first)]);
      if (earlier.runs != line.runs) continue;  // equal hashes of different shapes: written out
      // A shape gets its number only at its second route. If routes 4, 9 and 12 have equal runs,
      // route 9 creates shape 0 for 4 and itself, and 12 joins it.
      if (shape_of_first[size_t(first)] < 0) {
        shape_of_first[size_t(first)] = int(first_.size());
        first_.push_back(first);
        shape_[size_t(first)] = shape_of_first[size_t(first)];
      }
      shape_[size_t(id)] = shape_of_first[size_t(first)];
    }
}
