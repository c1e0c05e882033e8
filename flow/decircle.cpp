// Cycle cancelling: one negative cycle of the residual graph per call,
// found by the search's cycle mode and walked back through its labels.
#include <algorithm>

#include "flow/network_flow.h"

double RouteNetworkFlowImpl::decircle(int a, int b) {
  hold_flow_in_arc_store();
  std::vector<double> dist;
  std::vector<int> pre;
  int v = shortest_path(b, a, dist, pre, true);  // refreshes the slots
  if (v == 0) return 0.0;
  // dist is free now and marks the nodes the backward walk has passed.
  std::fill(dist.begin(), dist.end(), 0.0);
  while (dist[size_t(v)] == 0.0) {
    dist[size_t(v)] = 1.0;
    v = edges[size_t(pre[size_t(v)])].from;
  }
  const int w = v;
  // Without a real cycle the walk runs from the start node into the
  // placeholder arc 0 and closes there; pushing along it would drive the
  // placeholder's capacity negative, and nothing real is to cancel.
  if (pre[size_t(w)] == 0) return 0.0;
  double sum = 0.0;
  int e = pre[size_t(w)];
  do {
    push(e, 1);
    sum += edges[size_t(e)].cost;
    e = pre[size_t(edges[size_t(e)].from)];
  } while (e != pre[size_t(w)]);
  return sum;
}
