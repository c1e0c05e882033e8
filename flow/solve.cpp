// The solve driver: grid size, model, flow, then one route per node read
// back out of the residual capacities.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "flow/model_size.h"
#include "flow/network_flow.h"
#include "flow/run_estimate.h"
#include "model/util/human_bytes.h"
#include "model/progress/progress_line.h"

// Solvers without an interval bound: their searches start from the longer
// side (the driver gives them the rule solver's, app/backends.cpp).
std::shared_ptr<Route> get_network_flow_algo() {
  return std::make_shared<RouteNetworkFlowImpl>(false);
}

std::shared_ptr<Route> get_decircle_algo() { return std::make_shared<RouteNetworkFlowImpl>(true); }

const BallMap* RouteNetworkFlowImpl::routed_map() const {
  return ball_map && !ball_map->full_array() ? ball_map.get() : nullptr;
}

int64_t RouteNetworkFlowImpl::pins_to_route() const {
  const BallMap* map = routed_map();
  return map ? map->signal_balls() : int64_t(node_x) * node_y;
}

void RouteNetworkFlowImpl::compute(StepCallback step) {
  compute_grid_size(grid_x, grid_y);
  solve(std::move(step));
}

void RouteNetworkFlowImpl::solve(StepCallback step) {
  // Said before the work (a large array can take hours), unless the model
  // is refused.
  check_model_fits();
  const std::string announce = long_run_line(int64_t(node_x) * node_y, int64_t(grid_x) * grid_y, decircle_mode);
  if (!announce.empty()) std::fputs(announce.c_str(), stderr);
  try {
    build_grid_network();
  } catch (const std::bad_alloc&) {
    throw RouteError("Flow model of grid " + std::to_string(grid_x) + "x" + std::to_string(grid_y) +
                     " is too large: allocating its " +
                     human_bytes(double(flow_model_size(grid_x, grid_y, int64_t(node_x) * node_y).bytes)) +
                     " of memory failed.");
  }
  const char* computing = "Computing solution...";
  std::fprintf(out_, "%s", computing);
  // The status line of the solve stands over this partial line.
  ProgressLine progress(computing);
  reset_step_routes();
  try {
    if (decircle_mode)
      grid_max_flow(step);
    else
      grid_costflow(step);
    reset_step_routes();
    rebuild_paths(grid_.sink());
  } catch (const std::bad_alloc&) {
    // The model guard left room for every buffer of the solve; this is
    // memory taken by someone else meanwhile.
    throw RouteError("Out of memory while solving on grid " + std::to_string(grid_x) + "x" +
                     std::to_string(grid_y) + ".");
  }
  std::fprintf(out_, "\rFinished, cost = %lf\n", length());
}

void RouteNetworkFlowImpl::reset_step_routes() {
  step_routes_ = StepRoutes();
  grid_changes_.clear();
  grid_.changed_points = nullptr;
}

void RouteNetworkFlowImpl::rebuild_paths(int t) {
  paths.clear();
  paths.reserve(size_t(node_x) * size_t(node_y));
  // A position without a signal ball has no route: walking from a free
  // point would copy the rest of a route passing it.
  const BallMap* map = routed_map();
  for (int i = 0; i < node_x; ++i) {
    for (int j = 0; j < node_y; ++j) {
      if (map && map->at(i, j) != BallKind::kSignal) {
        paths.emplace_back();
        continue;
      }
      int x, y;
      _node2grid(i, j, x, y);
      paths.push_back(walk_route(x, y, t));
    }
  }
}

// Follows the flow from a node's point: out of each point by the arc that
// carries a unit (cap 0, cost not negative). A point without flow only
// offers its own reverse point arc, which leads back to the same point and
// ends the walk with an empty route.
Path RouteNetworkFlowImpl::compute_path(int x, int y, int t) {
  if (!grid_holds_flow_) index_arcs();
  return walk_route(x, y, t);
}

Path RouteNetworkFlowImpl::walk_route(int x, int y, int t, std::vector<int32_t>* read) {
  if (grid_holds_flow_) return grid_.walk(x, y, read);
  if (visited_.size() != head.size()) {
    visited_.assign(head.size(), 0);
    visit_stamp_ = 0;
  }
  // A fresh stamp per walk stands for an empty visited set.
  if (++visit_stamp_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0);
    visit_stamp_ = 1;
  }
  Path path;
  int u = grid_id(x, y);
  while (true) {
    const int g = u >> 1;
    u += 1;
    if (visited_[size_t(u)] == visit_stamp_) return Path();
    visited_[size_t(u)] = visit_stamp_;
    int gx, gy;
    _id2grid(g, gx, gy);
    path.append(Vertex(gx, gy));
    if (read) read->push_back(g);
    int found = 0;
    for (int32_t k = slot_begin[size_t(u)], end = slot_begin[size_t(u) + 1]; k < end; ++k) {
      if (!(slots[size_t(k)].cost < 0.0) && slots[size_t(k)].cap == 0) {
        found = k;
        break;
      }
    }
    if (found == 0) return Path();
    u = slots[size_t(found)].to;
    if (u == t) return path;
  }
}

void RouteNetworkFlowImpl::do_callback(int t, StepCallback step) {
  if (!step) return;
  if (!grid_holds_flow_) index_arcs();
  reset_step_routes();  // the flow may have changed in any way since
  show_step(t, step);
}

void RouteNetworkFlowImpl::show_step(int t, const StepCallback& step) {
  if (!step) return;
  // The grid network's pushes listed the points they changed.
  for (int32_t g : grid_changes_) note_node(2 * g + 2);
  grid_changes_.clear();
  if (step_routes_.noting)
    walk_changed_routes(t);
  else
    walk_all_routes(t);
  grid_.changed_points = grid_holds_flow_ && step_routes_.noting ? &grid_changes_ : nullptr;
  step(this);
}
