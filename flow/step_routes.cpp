// The routes of the step display, walked again only where the flow changed
// (see StepRoutes in network_flow.h).
#include <algorithm>

#include "flow/network_flow.h"

void RouteNetworkFlowImpl::note_arc(int e) {
  note_node(edges[size_t(e)].from);
  note_node(edges[size_t(e)].to);
}

// Out-nodes are 2g + 2 for grid point g; in-nodes, the source and the sink
// hold no arc that a walk reads.
void RouteNetworkFlowImpl::note_node(int u) {
  if (u < 2 || (u & 1) != 0) return;
  const size_t g = size_t(u - 2) / 2;
  if (g >= step_routes_.noted.size() || step_routes_.noted[g]) return;
  step_routes_.noted[g] = 1;
  step_routes_.noted_list.push_back(int32_t(g));
}

// The solvers' flows never lead one walk onto another's points (a path
// through an unrouted node's point is longer than one starting there), but
// should two walks ever share a point, every step walks all routes again.
void RouteNetworkFlowImpl::keep_walk(int id) {
  StepRoutes& r = step_routes_;
  for (int32_t g : r.walked[size_t(id)]) {
    int32_t& w = r.walker[size_t(g)];
    if (w >= 0 && w != id) r.shared = true;
    w = id;
  }
}

void RouteNetworkFlowImpl::walk_all_routes(int t) {
  StepRoutes& r = step_routes_;
  const size_t points = size_t(grid_x) * size_t(grid_y), routes = size_t(node_x) * size_t(node_y);
  r = StepRoutes();
  r.walker.assign(points, -1);
  r.noted.assign(points, 0);
  r.walked.assign(routes, std::vector<int32_t>());
  r.taken.assign(routes, 0);
  paths.clear();
  paths.reserve(routes);
  step_changes.list_next();
  const BallMap* map = routed_map();
  for (int i = 0; i < node_x; ++i)
    for (int j = 0; j < node_y; ++j) {
      int x, y;
      _node2grid(i, j, x, y);
      const int id = _node2id(i, j);
      if (map && map->at(i, j) != BallKind::kSignal) {  // no route, as after the solve
        paths.emplace_back();
        step_changes.add(id);
        continue;
      }
      paths.push_back(walk_route(x, y, t, &r.walked[size_t(id)]));
      keep_walk(id);
      step_changes.add(id);
    }
  r.noting = true;
}

void RouteNetworkFlowImpl::walk_changed_routes(int t) {
  StepRoutes& r = step_routes_;
  if (r.shared) {
    walk_all_routes(t);
    return;
  }
  if (++r.step == 0) {
    std::fill(r.taken.begin(), r.taken.end(), 0);
    r.step = 1;
  }
  r.changed.clear();
  auto take = [&r](int32_t id) {
    if (id < 0 || r.taken[size_t(id)] == r.step) return;
    r.taken[size_t(id)] = r.step;
    r.changed.push_back(id);
  };
  for (int32_t g : r.noted_list) {
    take(r.walker[size_t(g)]);
    r.noted[size_t(g)] = 0;
  }
  r.noted_list.clear();
  // Forget the old walks before keeping the new ones.
  for (int32_t id : r.changed)
    for (int32_t g : r.walked[size_t(id)])
      if (r.walker[size_t(g)] == id) r.walker[size_t(g)] = -1;
  step_changes.list_next();
  for (int32_t id : r.changed) {
    int i, j, x, y;
    _id2node(id, i, j);
    _node2grid(i, j, x, y);
    r.walked[size_t(id)].clear();
    paths[size_t(id)] = walk_route(x, y, t, &r.walked[size_t(id)]);
    keep_walk(id);
    step_changes.add(id);
  }
}
