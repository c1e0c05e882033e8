// Fuzz target for the layered route file's reader and check: any bytes
// must end in a solution or a RouteError, never in a crash, an over-read
// or a hang; what is read must hold together (routes on layers in order,
// unescaped balls of the map), and its check must run through.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/check/problem_report.h"
#include "model/geometry/route.h"
#include "model/layers/layer_check.h"
#include "model/layers/layered_route_file.h"

namespace {

// Small enough that no input makes the fuzzer run out of memory.
constexpr int64_t kBudget = int64_t(32) << 20;

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  if (!is_layered_route_file(in)) return 0;
  try {
    const LayeredRouteFile file = read_layered_route_file(in, "fuzz", kBudget);
    require(file.interval >= 1);
    int layer = 1;
    for (const LayeredRoutes::Entry& e : file.routes.routes) {
      require(e.layer >= layer);
      layer = e.layer;
    }
    for (int id : file.routes.unescaped) require(id >= 0 && size_t(id) < file.map.kinds.size());
    // The check walks a grid point array: only grids the fuzzer can hold.
    const double points = (double(file.interval) * (file.map.node_x + 1) + 1) *
                          (double(file.interval) * (file.map.node_y + 1) + 1);
    if (points > double(1 << 20)) return 0;
    ProblemReport report;
    require(check_layered_routes(file.map, file.interval, file.routes, report));
  } catch (const RouteError&) {
  }
  return 0;
}
