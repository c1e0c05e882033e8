// The arc store: paired arcs in one vector, newest-first lists per node.
#include <cfloat>
#include <cmath>
#include <stdexcept>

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
  grid_holds_flow_ = false;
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
  const size_t arcs = edges.size();
  if (indexed_arcs_ == arcs && slot_begin.size() == head.size() + 1) {
    for (size_t k = 0; k < slots.size(); ++k) {
      const size_t e = size_t(slot_arc[k]);
      slots[k].cap = edges[e].cap;
      slots[k].rcap = edges[e ^ 1].cap;
    }
    return;
  }
  const size_t n = head.size();
  // Slots 0 and 1 mirror the placeholders; node ranges start at 2.
  slot_begin.assign(n + 1, 0);
  for (size_t e = 2; e < arcs; ++e) ++slot_begin[size_t(edges[e].from) + 1];
  slot_begin[0] = 2;
  for (size_t u = 0; u < n; ++u) slot_begin[u + 1] += slot_begin[u];
  slots.resize(arcs);
  slot_rev.resize(arcs);
  slot_arc.resize(arcs);
  arc_slot.resize(arcs);
  // Every arc goes onto the front of its node's list, so placing the arcs
  // from the newest down fills each node's range in list order.
  std::vector<int32_t>& fill = queue_;  // scratch between searches
  fill.assign(slot_begin.begin(), slot_begin.end() - 1);
  for (size_t e = 0; e < 2 && e < arcs; ++e) arc_slot[e] = int32_t(e);
  for (size_t e = arcs; e-- > 2;) arc_slot[e] = fill[size_t(edges[e].from)]++;
  for (size_t e = 0; e < arcs; ++e) {
    const Edge& a = edges[e];
    const size_t k = size_t(arc_slot[e]);
    if (!(std::fabs(a.cost) <= double(FLT_MAX)) || double(float(a.cost)) != a.cost)
      throw std::invalid_argument("arc cost not exactly representable as float");
    const float cost = float(a.cost);
    slots[k] = Slot{a.to, a.cap, edges[e ^ 1].cap, cost};
    slot_rev[k] = arc_slot[e ^ 1];
    slot_arc[k] = int32_t(e);
  }
  indexed_arcs_ = arcs;
}
