// The smallest interval at which every node escapes: the interval table
// when it has an entry, else a bisection with one maximum flow per probe.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "flow/interval_bound.h"
#include "flow/model_size.h"
#include "flow/network_flow.h"

void RouteNetworkFlowImpl::compute_grid_size(int& gx, int& gy) {
  Route::compute_grid_size(gx, gy);
  if (gx == -1) {
    const int64_t k = search_interval(known_feasible_interval(node_x, node_y));
    const int64_t px = (int64_t(node_x) + 1) * k + 1;
    const int64_t py = (int64_t(node_y) + 1) * k + 1;
    if (px > INT_MAX || py > INT_MAX)
      check_flow_model_fits(px, py, int64_t(node_x) * node_y, 0);  // throws
    gx = int(px);
    gy = int(py);
  }
  std::printf("Found grid size %dx%d.\n", gx, gy);
}

// A probe too large to model is not run: like the untested upper end of
// the search, it is taken as feasible, so that long strips, whose first
// probes lie far above their answer, still reach the intervals that fit.
// If the answer itself cannot be modelled, the solve refuses it.
bool RouteNetworkFlowImpl::probe_fits(int64_t px, int64_t py) {
  try {
    if (px > INT_MAX || py > INT_MAX)
      check_flow_model_fits(px, py, int64_t(node_x) * node_y, 0);  // throws
    grid_x = int(px);
    grid_y = int(py);
    check_model_fits();
    return true;
  } catch (const RouteError&) {
    std::printf("Skipped %lldx%lld: too large to model, taken as feasible\n", (long long)px,
                (long long)py);
    return false;
  }
}

int RouteNetworkFlowImpl::search_interval(int64_t feasible) {
  const int old_x = grid_x, old_y = grid_y;
  // 64-bit bounds: for huge counts the grid sizes leave int range, and the
  // model guard refuses such a probe instead of letting it wrap.
  int64_t lo = 1, hi = int64_t(std::max(node_x, node_y)) + 1;
  // A known feasible interval ends the range there: feasibility growing
  // with the interval, the smallest feasible one lies at or below it.
  if (feasible >= 1 && feasible < hi) hi = feasible;
  try {
    while (lo < hi) {
      const int64_t mid = (lo + hi) / 2;
      const int64_t px = (int64_t(node_x) + 1) * mid + 1;
      const int64_t py = (int64_t(node_y) + 1) * mid + 1;
      if (!probe_fits(px, py)) {
        hi = mid;
        continue;
      }
      std::printf("Checking %dx%d...", grid_x, grid_y);
      std::fflush(stdout);
      int s, t;
      build_model(s, t);
      const int flow = compute_maximum_flow(s, t, StepCallback());
      std::printf("\rChecked %dx%d, flow = %d\n", grid_x, grid_y, flow);
      if (int64_t(flow) == int64_t(node_x) * node_y)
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
