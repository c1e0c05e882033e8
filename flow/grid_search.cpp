// The smallest interval at which every node escapes: the interval table
// when it has an entry, else a bisection with one maximum flow per probe.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "flow/interval_bound.h"
#include "flow/interval_floor.h"
#include "flow/model_size.h"
#include "flow/network_flow.h"
#include "model/progress/progress_line.h"

namespace {

// The grid side of `count` nodes at interval k, in 64 bits: for huge counts
// it leaves int range, and the model guard refuses it instead of wrapping.
int64_t grid_side(int count, int64_t k) { return (int64_t(count) + 1) * k + 1; }

// Sets the grid to px x py if its model fits in memory; otherwise throws
// the model guard's RouteError, which names the grid and its memory, and
// leaves the grid as it was.
void fit_grid(RouteNetworkFlowImpl& route, int64_t px, int64_t py) {
  if (px > INT_MAX || py > INT_MAX)
    check_flow_model_fits(px, py, int64_t(route.node_x) * route.node_y, 0);  // throws
  const int old_x = route.grid_x, old_y = route.grid_y;
  route.grid_x = int(px);
  route.grid_y = int(py);
  try {
    route.check_model_fits();
  } catch (...) {
    route.grid_x = old_x;
    route.grid_y = old_y;
    throw;
  }
}

// Refuses unless the model at interval k fits; changes nothing.
void require_model_fits(RouteNetworkFlowImpl& route, int64_t k) {
  const int old_x = route.grid_x, old_y = route.grid_y;
  fit_grid(route, grid_side(route.node_x, k), grid_side(route.node_y, k));
  route.grid_x = old_x;
  route.grid_y = old_y;
}

// Every signal ball leaves the grid by a border point of its own, and the
// corners have no exit: at interval k the border has 2k(node_x + node_y +
// 2) - 4 exits, so the map's balls need k >= (balls + 4) / (2(node_x +
// node_y + 2)). (The full array's floor counts a ring further in, which
// the map's g pads and missing balls may thin out.)
int64_t map_interval_floor(const BallMap& map) {
  const int64_t per_k = 2 * (int64_t(map.node_x) + map.node_y + 2);
  return std::max<int64_t>(1, (map.signal_balls() + 4 + per_k - 1) / per_k);
}

// A map's interval: its own (or its track count's), or the smallest at which every signal ball
// escapes. The full array's interval is an upper end: its routes, less
// those of the positions without a signal ball, route the map, since each
// of them keeps off the other nodes' points.
int64_t map_interval(RouteNetworkFlowImpl& route, const BallMap& map) {
  if (map.interval > 0) return map.interval;
  if (map.tracks >= 0) return int64_t(map.tracks) + 1;  // T tracks between two balls
  int64_t upper = route_table_interval(route.node_x, route.node_y);
  if (upper == 0) {
    // As for full arrays past the table: where no interval the search could
    // settle on has a model that fits, refuse before the rule solve of the
    // full array that gives the upper end, which for such sizes takes
    // minutes and gigabytes.
    require_model_fits(route, std::min(map_interval_floor(map), int64_t(std::max(route.node_x, route.node_y)) + 1));
    upper = known_feasible_interval(route.node_x, route.node_y, route.interval_bound());
  }
  return route.search_interval(upper);
}

}  // namespace

void RouteNetworkFlowImpl::compute_grid_size(int& gx, int& gy) {
  if (const BallMap* map = routed_map()) {
    const int64_t k = map_interval(*this, *map);
    const int64_t px = grid_side(node_x, k), py = grid_side(node_y, k);
    if (px > INT_MAX || py > INT_MAX) check_flow_model_fits(px, py, int64_t(node_x) * node_y, 0);  // throws
    gx = int(px);
    gy = int(py);
    std::fprintf(out_, "Found grid size %dx%d.\n", gx, gy);
    return;
  }
  Route::compute_grid_size(gx, gy);
  if (gx == -1) {
    // The search can settle no lower than the interval floor (nor above its
    // untested upper end). The model grows with the interval, so when the
    // floor's model cannot fit, no interval can: refuse before the rule
    // solve and the probes, which for such arrays take minutes and
    // gigabytes only to end in the same refusal.
    const int64_t upper = int64_t(std::max(node_x, node_y)) + 1;
    require_model_fits(*this, std::min(interval_floor(node_x, node_y), upper));
    const int64_t k = search_interval(known_feasible_interval(node_x, node_y, interval_bound_));
    const int64_t px = grid_side(node_x, k), py = grid_side(node_y, k);
    if (px > INT_MAX || py > INT_MAX)
      check_flow_model_fits(px, py, int64_t(node_x) * node_y, 0);  // throws
    gx = int(px);
    gy = int(py);
  }
  std::fprintf(out_, "Found grid size %dx%d.\n", gx, gy);
}

// A probe too large to model is not run: like the untested upper end of
// the search, it is taken as feasible, so that long strips, whose first
// probes lie far above their answer, still reach the intervals that fit.
// If the answer itself cannot be modelled, the solve refuses it.
bool RouteNetworkFlowImpl::probe_fits(int64_t px, int64_t py) {
  try {
    fit_grid(*this, px, py);
    return true;
  } catch (const RouteError&) {
    std::fprintf(out_, "Skipped %lldx%lld: too large to model, taken as feasible\n", (long long)px,
                (long long)py);
    return false;
  }
}

int RouteNetworkFlowImpl::search_interval(int64_t feasible) {
  const int old_x = grid_x, old_y = grid_y;
  // 64-bit bounds: see grid_side.
  int64_t lo = 1, hi = int64_t(std::max(node_x, node_y)) + 1;
  // A known feasible interval ends the range there: feasibility growing
  // with the interval, the smallest feasible one lies at or below it.
  if (feasible >= 1 && feasible < hi) hi = feasible;
  // The floor counts every node; a map's signal balls may escape lower.
  const int64_t lowest = routed_map() ? 1 : interval_floor(node_x, node_y);
  const int64_t target = pins_to_route();
  ProgressLine search;
  try {
    for (int probe = 1; lo < hi;) {
      // Whatever the probes find, the search settles in [max(lo, lowest),
      // hi]. When the smallest model there cannot fit, neither can any
      // other: no probe is worth its time and memory.
      require_model_fits(*this, std::min(std::max(lo, lowest), hi));
      const int64_t mid = (lo + hi) / 2;
      if (!probe_fits(grid_side(node_x, mid), grid_side(node_y, mid))) {
        hi = mid;
        continue;
      }
      char checking[64];
      std::snprintf(checking, sizeof checking, "Checking %dx%d...", grid_x, grid_y);
      std::fputs(checking, out_);
      std::fflush(out_);
      int flow;
      {
        ProgressLine status(checking);
        status.set("grid-size search, probe " + std::to_string(probe++) + ": interval " +
                   std::to_string(mid) + " in " + std::to_string(lo) + ".." + std::to_string(hi) +
                   ", " + ProgressLine::duration(search.elapsed()));
        build_grid_network();
        flow = grid_max_flow(StepCallback());
      }
      std::fprintf(out_, "\rChecked %dx%d, flow = %d\n", grid_x, grid_y, flow);
      if (int64_t(flow) == target)
        hi = mid;
      else
        lo = mid + 1;
    }
  } catch (...) {
    grid_x = old_x;
    grid_y = old_y;
    throw;
  }
  grid_x = old_x;
  grid_y = old_y;
  return int(hi);
}

int network_flow_interval(int node_x, int node_y) {
  RouteNetworkFlowImpl route(false);
  if (!route.set_node(node_x, node_y)) return -1;
  return route.search_interval();
}
