#include "app/unrouted_report.h"

#include <cstdint>
#include <ostream>
#include <vector>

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

}  // namespace

bool report_unrouted_pins(const Route& route, std::ostream& err) {
  const UnroutedPins unrouted = find_unrouted_pins(route);
  if (unrouted.count == 0) return route.nodesum() <= kFullCheckPoints && report_full_check(route, err);
  ProblemReport crossings;
  for (const Crossing& c : unrouted.crossings) crossings.add(crossing_text(c));
  crossings.print(err);
  err << unrouted.count << " of " << int64_t(route.node_x) * route.node_y << " pins have no route"
      << std::endl;
  return true;
}
