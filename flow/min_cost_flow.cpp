// Minimum-cost flow by successive shortest paths. The search is a FIFO
// label-correcting Bellman-Ford (SPFA) on raw arc costs, reverse arcs'
// negative costs included; no potentials, so its ties are those of the
// FIFO order, the newest-first arc walk and strict improvement only.
#include <algorithm>
#include <climits>
#include <cmath>

#include "flow/network_flow.h"

namespace {
// How far ahead in the FIFO the scan fetches a node's arcs.
constexpr size_t kAhead = 16;
}  // namespace

int RouteNetworkFlowImpl::shortest_path(int s, int t, std::vector<double>& dist,
                                        std::vector<int>& pre, bool find_cycle) {
  index_arcs();
  const size_t n = head.size();
  pre_slot_.assign(n, -1);
  const int result = spfa(s, t, dist, find_cycle);
  // Nodes this search did not improve keep what pre held.
  pre.resize(n, 0);
  for (size_t v = 0; v < n; ++v)
    if (pre_slot_[v] >= 0) pre[v] = slot_arc[size_t(pre_slot_[v])];
  return result;
}

int RouteNetworkFlowImpl::spfa(int s, int t, std::vector<double>& dist, bool find_cycle) {
  const size_t n = head.size();
  const double inf = 100000.0 * double(n);
  const double cycle_bound = std::sqrt(double(n));
  dist.assign(n, inf);
  pre_slot_.resize(n);
  in_queue_.assign(n, 0);
  if (find_cycle) enqueued_.assign(n, 0);
  // A node is queued at most once at a time, so a ring of n slots holds
  // the FIFO; the node at the front stays queued while it is scanned.
  queue_.resize(n);
  int32_t* ring = queue_.data();
  size_t front = 0, count = 0;
  auto at = [&](size_t ahead) {
    size_t k = front + ahead;
    return ring[k >= n ? k - n : k];
  };

  dist[size_t(s)] = 0.0;
  in_queue_[size_t(s)] = 1;
  if (find_cycle) enqueued_[size_t(s)] = 1;
  ring[0] = s;
  count = 1;
  const Slot* arcs = slots.data();
  const int32_t* begin = slot_begin.data();
  double* d = dist.data();
  int32_t* via = pre_slot_.data();
  uint8_t* queued = in_queue_.data();
  while (count != 0) {
    const int u = ring[front];
    // The FIFO shows which nodes come next. The scan is bound by memory
    // latency, so their arc ranges, arcs and heads' labels are fetched in
    // three stages ahead of use.
    if (count > 2 * kAhead) __builtin_prefetch(&begin[at(2 * kAhead)]);
    if (count > kAhead) __builtin_prefetch(&arcs[begin[at(kAhead)]]);
    if (count > kAhead / 2) {
      const int w = at(kAhead / 2);
      for (int32_t k = begin[w], end = begin[w + 1]; k < end; ++k) __builtin_prefetch(&d[arcs[k].to]);
    }
    for (int32_t k = begin[u], end = begin[u + 1]; k < end; ++k) {
      const Slot& a = arcs[k];
      if (a.cap == 0) continue;
      const int v = a.to;
      const double through = d[u] + double(a.cost);
      if (!(d[v] > through)) continue;
      d[v] = through;
      via[v] = k;
      if (queued[v]) continue;
      queued[v] = 1;
      if (find_cycle && double(++enqueued_[size_t(v)]) > cycle_bound) return v;
      size_t back = front + count;
      ring[back >= n ? back - n : back] = v;
      ++count;
    }
    queued[u] = 0;
    front = front + 1 == n ? 0 : front + 1;
    --count;
  }
  if (find_cycle) return 0;
  // Costs are -1, 0 or +1 and a cheapest path is simple, so a reached sink
  // lies below n while an unreached one keeps 100000 * n.
  return d[t] < double(n) ? 1 : 0;
}

void RouteNetworkFlowImpl::compute_costflow(int s, int t, int& flow, double& cost,
                                            StepCallback step) {
  index_arcs();
  flow = 0;
  cost = 0.0;
  std::vector<double> dist;
  // Only the path to t is read back, and every node on it was improved by
  // this search, so the slot labels need no reset between searches.
  while (spfa(s, t, dist, false)) {
    int d = INT_MAX;
    for (int v = t; v != s;) {
      const int e = slot_arc[size_t(pre_slot_[size_t(v)])];
      d = std::min(d, edges[size_t(e)].cap);
      v = edges[size_t(e)].from;
    }
    double sum = 0.0;
    for (int v = t; v != s;) {
      const int e = slot_arc[size_t(pre_slot_[size_t(v)])];
      push(e, d);
      sum += edges[size_t(e)].cost;
      v = edges[size_t(e)].from;
    }
    cost += sum * d;
    flow += d;
    do_callback(t, step);
  }
}
