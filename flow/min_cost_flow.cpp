// Minimum-cost flow by successive shortest paths. The search is a FIFO
// label-correcting Bellman-Ford (SPFA) on raw arc costs, reverse arcs'
// negative costs included; no potentials, so its ties are those of the
// FIFO order, the newest-first arc walk and strict improvement only.
#include <algorithm>
#include <climits>
#include <cmath>

#include "flow/network_flow.h"

int RouteNetworkFlowImpl::shortest_path(int s, int t, std::vector<double>& dist,
                                        std::vector<int>& pre, bool find_cycle) {
  index_arcs();
  return spfa(s, t, dist, pre, find_cycle);
}

int RouteNetworkFlowImpl::spfa(int s, int t, std::vector<double>& dist, std::vector<int>& pre,
                               bool find_cycle) {
  const size_t n = head.size();
  const double inf = 100000.0 * double(n);
  const double cycle_bound = std::sqrt(double(n));
  dist.assign(n, inf);
  pre.resize(n, 0);
  in_queue_.assign(n, 0);
  if (find_cycle) enqueued_.assign(n, 0);
  // A node is queued at most once at a time, so a ring of n slots holds
  // the FIFO; the node at the front stays queued while it is scanned.
  queue_.resize(n);
  size_t front = 0, count = 0;
  auto enqueue = [&](int v) {
    size_t slot = front + count;
    queue_[slot >= n ? slot - n : slot] = v;
    ++count;
  };

  dist[size_t(s)] = 0.0;
  in_queue_[size_t(s)] = 1;
  if (find_cycle) enqueued_[size_t(s)] = 1;
  enqueue(s);
  const Slot* arcs = slots.data();
  while (count != 0) {
    const int u = queue_[front];
    for (int32_t k = slot_begin[size_t(u)], end = slot_begin[size_t(u) + 1]; k < end; ++k) {
      const Slot& a = arcs[k];
      if (a.cap == 0) continue;
      const size_t v = size_t(a.to);
      const double through = dist[size_t(u)] + a.cost;
      if (!(dist[v] > through)) continue;
      dist[v] = through;
      pre[v] = a.arc;
      if (in_queue_[v]) continue;
      in_queue_[v] = 1;
      if (find_cycle && double(++enqueued_[v]) > cycle_bound) return int(v);
      enqueue(int(v));
    }
    in_queue_[size_t(u)] = 0;
    front = front + 1 == n ? 0 : front + 1;
    --count;
  }
  if (find_cycle) return 0;
  // Costs are -1, 0 or +1 and a cheapest path is simple, so a reached sink
  // lies below n while an unreached one keeps 100000 * n.
  return dist[size_t(t)] < double(n) ? 1 : 0;
}

void RouteNetworkFlowImpl::compute_costflow(int s, int t, int& flow, double& cost,
                                            StepCallback step) {
  index_arcs();
  flow = 0;
  cost = 0.0;
  std::vector<double> dist;
  std::vector<int> pre;
  while (spfa(s, t, dist, pre, false)) {
    int d = INT_MAX;
    for (int v = t; v != s; v = edges[size_t(pre[size_t(v)])].from)
      d = std::min(d, edges[size_t(pre[size_t(v)])].cap);
    double sum = 0.0;
    for (int v = t; v != s;) {
      const int e = pre[size_t(v)];
      push(e, d);
      sum += edges[size_t(e)].cost;
      v = edges[size_t(e)].from;
    }
    cost += sum * d;
    flow += d;
    do_callback(t, step);
  }
}
