#include "app/unrouted_report.h"

#include <cstdint>
#include <ostream>

#include "model/problem_report.h"
#include "model/unrouted_pins.h"

bool report_unrouted_pins(const Route& route, std::ostream& err) {
  const UnroutedPins unrouted = find_unrouted_pins(route);
  if (unrouted.count == 0) return false;
  ProblemReport crossings;
  for (const Crossing& c : unrouted.crossings) crossings.add(crossing_text(c));
  crossings.print(err);
  err << unrouted.count << " of " << int64_t(route.node_x) * route.node_y << " pins have no route"
      << std::endl;
  return true;
}
