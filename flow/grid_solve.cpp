// The solve's flows on the grid network: successive shortest paths for
// "flow", Dinic for "decircle" and the interval search's probes. They make
// the same searches, in the same order, as the arc store's algorithms.
#include <climits>
#include <string>

#include "flow/network_flow.h"
#include "flow/solve_progress.h"

void RouteNetworkFlowImpl::build_grid_network() {
  check_model_fits();
  release_arc_store();
  if (const BallMap* map = routed_map())
    grid_.build_map(*map, grid_x, grid_y);
  else
    grid_.build(node_x, node_y, grid_x, grid_y);
  grid_holds_flow_ = true;
  grid_changes_.clear();
  grid_.changed_points = nullptr;
}

// The early stop: distances from the source to the sink never decrease
// from one search to the next (and none is below 0), so a sink label equal
// to the last distance is final (see min_cost_flow.cpp for the argument).
void RouteNetworkFlowImpl::grid_costflow(const StepCallback& step) {
  int flow = 0;
  SolveProgress progress(pins_to_route(), int64_t(grid_x) * grid_y, false);
  int32_t last = 0;
  while (grid_.cost_search(last)) {
    last = grid_.sink_distance();
    grid_.push_path();
    ++flow;
    show_step(grid_.sink(), step);
    progress.update(flow);
  }
}

int RouteNetworkFlowImpl::grid_max_flow(const StepCallback& step) {
  int total = 0;
  SolveProgress progress(pins_to_route(), int64_t(grid_x) * grid_y, true);
  for (int phase = 1; grid_.dinic_levels(); ++phase) {
    total += grid_.dinic_blocking_flow();
    show_step(grid_.sink(), step);
    progress.update(total, phase);
  }
  return total;
}

void RouteNetworkFlowImpl::hold_flow_in_arc_store() {
  if (!grid_holds_flow_) return;
  int s, t;
  build_model(s, t);  // the arc store now holds the flow, without any yet
  for (size_t e = 2; e < edges.size(); e += 2) {
    const Edge& a = edges[e];
    if (a.cap == 0) continue;  // a map's blocked point: it carries nothing
    int g;
    uint8_t bit;
    if (a.from == s) {
      g = (a.to - 1) >> 1;
      bit = GridNetwork::kSource;
    } else if (a.to == t) {
      g = (a.from - 1) >> 1;
      bit = GridNetwork::kExit;
    } else if (a.from & 1) {
      g = (a.from - 1) >> 1;
      bit = GridNetwork::kPoint;
    } else {
      g = (a.from - 1) >> 1;
      const int h = (a.to - 1) >> 1, gy = grid_.grid_y();
      const int dir = h == g - gy ? GridNetwork::kMinusX
                      : h == g + gy ? GridNetwork::kPlusX
                      : h == g - 1  ? GridNetwork::kMinusY
                                    : GridNetwork::kPlusY;
      bit = uint8_t(GridNetwork::kNeighbour0 << dir);
    }
    const int carried = (grid_.flow(g) & bit) ? 1 : 0;
    edges[e].cap = 1 - carried;
    edges[e ^ 1].cap = carried;
  }
  grid_.release();
}
