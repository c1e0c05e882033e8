#include "app/unrouted_report.h"

#include <cstdint>
#include <ostream>

#include "model/unrouted_pins.h"

bool report_unrouted_pins(const Route& route, std::ostream& err) {
  const int64_t unrouted = count_unrouted_pins(route);
  if (unrouted == 0) return false;
  err << unrouted << " of " << int64_t(route.node_x) * route.node_y << " pins have no route"
      << std::endl;
  return true;
}
