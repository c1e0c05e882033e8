#include "app/unrouted_report.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "input/map_solution.h"
#include "model/layers/layer_check.h"
#include "model/util/available_memory.h"
#include "model/check/problem_report.h"
#include "model/check/solution_check.h"
#include "model/check/unrouted_pins.h"
#include "model/threads/usable_threads.h"

namespace {

// The full check's lines, or none when it finds nothing (or cannot run:
// the pin check has passed, which is what larger solves get).
bool report_full_check(const Route& route, std::ostream& err) {
  const CheckedRoutes routes{route.paths.size(),
                             [&route](size_t k, std::vector<Vertex>& buffer) {
                               return RoutePoints(route.paths[k], buffer);
                             },
                             nullptr, [&route](size_t k) { return &route.paths[k]; }};
  ProblemReport problems;
  check_solution(route, routes, available_memory_bytes(), problems, usable_threads());
  if (problems.empty()) return false;
  problems.print(err);
  return true;
}

// The full check of a map's solve, by ball name: what the check of a
// loaded solution finds, the routes standing by node id and the positions
// without a route (no signal ball, or one that does not escape) left out.
bool report_full_map_check(const Route& route, const BallMap& map, std::ostream& err) {
  ProblemReport problems;
  auto place = [](size_t) { return std::string("the solve"); };
  check_ball_points(map, route.grid_x / (map.node_x + 1), route.paths, place, problems);
  CheckedRoutes routes{route.paths.size(),
                       [&route](size_t k, std::vector<Vertex>& buffer) { return RoutePoints(route.paths[k], buffer); },
                       nullptr, [&route](size_t k) { return &route.paths[k]; }};
  routes.may_be_empty = [&route](size_t k) { return route.paths[k].empty(); };
  routes.name = [&map](size_t k) {
    return "route of " + map.name(int(k / size_t(map.node_y)), int(k % size_t(map.node_y)));
  };
  check_solution(route, routes, available_memory_bytes(), problems, usable_threads());
  if (problems.empty()) return false;
  problems.print(err);
  return true;
}

// The check of a layered solve, as of its route file read back: each
// layer on its own and the whole.
bool report_layers_check(const Route& route, const BallMap& map, int interval, std::ostream& err) {
  LayeredRoutes solution;
  for (size_t id = 0; id < route.paths.size() && id < route.path_layers.size(); ++id) {
    if (route.path_layers[id] != 0)
      solution.routes.push_back({route.paths[id], route.path_layers[id], std::string()});
    else if (id < map.kinds.size() && map.kinds[id] == BallKind::kSignal)
      solution.unescaped.push_back(int(id));
  }
  ProblemReport problems;
  if (!check_layered_routes(map, interval, solution, problems) || problems.empty()) return false;
  problems.print(err);
  return true;
}

// A map's signal balls without a route, by name, and how many. The flow
// solvers route a map's balls on points of their own, so a ball without
// a route has an empty path, and the positions of other balls and of none
// have no route to report.
bool report_unescaped_balls(const Route& route, const BallMap& map, std::ostream& err) {
  int64_t unescaped = 0;
  const int interval = map.node_x > 0 ? route.grid_x / (map.node_x + 1) : 0;
  const int layers = route.path_layers.empty()
                         ? 0
                         : std::max(1, int(*std::max_element(route.path_layers.begin(), route.path_layers.end())));
  const std::string on_layers =
      layers == 0 ? std::string() : " on " + std::to_string(layers) + (layers == 1 ? " layer" : " layers");
  for (int j = 0; j < map.node_y; ++j)
    for (int i = 0; i < map.node_x; ++i) {
      const size_t id = size_t(i) * size_t(map.node_y) + size_t(j);
      if (map.at(i, j) != BallKind::kSignal || (id < route.paths.size() && route.paths[id].size() >= 2)) continue;
      err << "ball " << map.name(i, j) << " does not escape" << on_layers << " at interval " << interval << "\n";
      ++unescaped;
    }
  // Routes on several layers may share points: their check is the layers'.
  const bool faults = route.nodesum() <= kFullCheckPoints &&
                      (route.path_layers.empty() ? report_full_map_check(route, map, err)
                                                 : report_layers_check(route, map, interval, err));
  if (unescaped == 0) return faults;
  err << unescaped << " of " << map.signal_balls() << " signal balls do not escape" << std::endl;
  return true;
}

}  // namespace

bool report_unrouted_pins(const Route& route, std::ostream& err) {
  if (route.ball_map && !route.ball_map->full_array()) return report_unescaped_balls(route, *route.ball_map, err);
  const UnroutedPins unrouted = find_unrouted_pins(route);
  if (unrouted.count == 0) return route.nodesum() <= kFullCheckPoints && report_full_check(route, err);
  ProblemReport crossings;
  for (const Crossing& c : unrouted.crossings) crossings.add(crossing_text(c));
  crossings.print(err);
  err << unrouted.count << " of " << int64_t(route.node_x) * route.node_y << " pins have no route"
      << std::endl;
  return true;
}
