// The arc store: paired arcs in one vector, newest-first lists per node.
#include "flow/network_flow.h"

void RouteNetworkFlowImpl::init_graph(int n) {
  edges.clear();
  next.clear();
  // Two placeholders so that arc index 0 can mean "no arc".
  for (int k = 0; k < 2; ++k) {
    edges.push_back(Edge{0, 0, 0, 0.0});
    next.push_back(0);
  }
  head.assign(size_t(n) + 1, 0);
  indexed_arcs_ = 0;
}

void RouteNetworkFlowImpl::add_edge(int u, int v, int cap, double cost) {
  next.push_back(head[u]);
  head[u] = int32_t(next.size() - 1);
  edges.push_back(Edge{v, u, cap, cost});
  next.push_back(head[v]);
  head[v] = int32_t(next.size() - 1);
  edges.push_back(Edge{u, v, 0, -cost});
}

void RouteNetworkFlowImpl::index_arcs() {
  if (indexed_arcs_ == edges.size() && arc_begin.size() == head.size() + 1) return;
  const size_t n = head.size();
  arc_begin.assign(n + 1, 0);
  for (size_t e = 2; e < edges.size(); ++e) ++arc_begin[size_t(edges[e].from) + 1];
  for (size_t u = 0; u < n; ++u) arc_begin[u + 1] += arc_begin[u];
  arc_order.resize(edges.size() - 2);
  // Every arc is pushed onto the front of its node's list, so walking the
  // arcs from the newest down fills each node's range in list order.
  std::vector<int32_t>& fill = cur;  // free until the next Dinic phase
  fill.assign(arc_begin.begin(), arc_begin.end() - 1);
  for (size_t e = edges.size(); e-- > 2;) arc_order[size_t(fill[size_t(edges[e].from)]++)] = int32_t(e);
  indexed_arcs_ = edges.size();
}
