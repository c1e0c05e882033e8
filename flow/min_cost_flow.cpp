// Minimum-cost flow by successive shortest paths. The search is a FIFO
// label-correcting Bellman-Ford (SPFA) on raw arc costs, reverse arcs'
// negative costs included; no potentials, so its ties are those of the
// FIFO order, the newest-first arc walk and strict improvement only.
//
// The early stop of the solve's searches. Costs start at 0 or +1 and every
// augmentation follows a shortest path, so the distances of successive
// searches from source to sink never decrease; the first is at least 0.
// Every label is the length of a real walk from the source and the
// residual network holds no negative cycle, so a label is never below its
// node's true distance. Hence when the sink's label equals the previous
// search's distance it is the true distance, and so is the label of every
// node on the sink's chain of `via` entries (each satisfies label(v) =
// label(u) + cost(u, v) with label(u) >= dist(u), so equality runs down the
// chain). Only a strictly smaller sum replaces a label or a `via`, so none
// of them changes in the rest of the search: stopping there gives the path,
// cost and callback the full search would give. Only the solve gives a
// stop value: shortest_path() and the cycle mode run to the end, since a
// network given from outside may hold negative paths and cycles, where a
// sink label of any value can still fall.
//
// Cost of a search: O(scans of the nodes it queues); nothing is reset per
// search. Labels carry the number of the search that wrote them and read as
// unreached under any other, so a search touches only what it visits.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "flow/network_flow.h"
#include "flow/solve_progress.h"

namespace {
// How far ahead in the FIFO the scan fetches a node's arcs.
constexpr size_t kAhead = 16;
}  // namespace

int RouteNetworkFlowImpl::shortest_path(int s, int t, std::vector<double>& dist,
                                        std::vector<int>& pre, bool find_cycle) {
  index_arcs();
  const int result = spfa(s, t, find_cycle);
  const size_t n = head.size();
  const double inf = 100000.0 * double(n);
  dist.resize(n);
  pre.resize(n, 0);
  // Nodes this search did not improve keep what pre held.
  for (size_t v = 0; v < n; ++v) {
    const bool mine = labelled(v);
    dist[v] = mine ? label_[v].dist : inf;
    if (mine && label_[v].via >= 0) pre[v] = slot_arc[size_t(label_[v].via)];
  }
  return result;
}

int RouteNetworkFlowImpl::spfa(int s, int t, bool find_cycle, double stop_at) {
  const size_t n = head.size();
  const double inf = 100000.0 * double(n);
  const double cycle_bound = std::sqrt(double(n));
  if (label_.size() != n) {
    label_.assign(n, Label{inf, -1, 0, 0, 0});
    search_ = 0;
  }
  if (++search_ == 0) {
    for (Label& l : label_) l.search = 0;
    search_ = 1;
  }
  const uint32_t now = search_;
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

  Label* l = label_.data();
  l[s] = Label{0.0, -1, 1, 0, now};
  if (find_cycle) enqueued_[size_t(s)] = 1;
  ring[0] = s;
  count = 1;
  const Slot* arcs = slots.data();
  const int32_t* begin = slot_begin.data();
  while (count != 0) {
    const int u = ring[front];
    // The FIFO shows which nodes come next. The scan is bound by memory
    // latency, so their arc ranges, arcs and heads' labels are fetched in
    // three stages ahead of use.
    if (count > 2 * kAhead) __builtin_prefetch(&begin[at(2 * kAhead)]);
    if (count > kAhead) __builtin_prefetch(&arcs[begin[at(kAhead)]]);
    if (count > kAhead / 2) {
      const int w = at(kAhead / 2);
      for (int32_t k = begin[w], end = begin[w + 1]; k < end; ++k)
        __builtin_prefetch(&l[arcs[k].to]);
    }
    const double from = l[u].dist;
    for (int32_t k = begin[u], end = begin[u + 1]; k < end; ++k) {
      const Slot& a = arcs[k];
      if (a.cap == 0) continue;
      Label& v = l[a.to];
      if (v.search != now) v = Label{inf, -1, 0, 0, now};
      const double through = from + double(a.cost);
      if (!(v.dist > through)) continue;
      v.dist = through;
      v.via = k;
      if (a.to == t && stop_at >= 0.0 && through == stop_at) return 1;
      if (v.queued) continue;
      v.queued = 1;
      if (find_cycle && double(++enqueued_[size_t(a.to)]) > cycle_bound) return a.to;
      size_t back = front + count;
      ring[back >= n ? back - n : back] = a.to;
      ++count;
    }
    l[u].queued = 0;
    front = front + 1 == n ? 0 : front + 1;
    --count;
  }
  if (find_cycle) return 0;
  // Costs are -1, 0 or +1 and a cheapest path is simple, so a reached sink
  // lies below n while an unreached one keeps 100000 * n.
  return labelled(size_t(t)) && l[t].dist < double(n) ? 1 : 0;
}

void RouteNetworkFlowImpl::compute_costflow(int s, int t, int& flow, double& cost,
                                            StepCallback step) {
  index_arcs();
  flow = 0;
  cost = 0.0;
  SolveProgress progress(int64_t(node_x) * node_y, int64_t(grid_x) * grid_y, false);
  double last = 0.0;  // no distance is below 0 (see the top of the file)
  while (spfa(s, t, false, last)) {
    last = label_[size_t(t)].dist;
    int d = INT_MAX;
    for (int v = t; v != s;) {
      const int e = slot_arc[size_t(label_[size_t(v)].via)];
      d = std::min(d, edges[size_t(e)].cap);
      v = edges[size_t(e)].from;
    }
    double sum = 0.0;
    for (int v = t; v != s;) {
      const int e = slot_arc[size_t(label_[size_t(v)].via)];
      push(e, d);
      sum += edges[size_t(e)].cost;
      v = edges[size_t(e)].from;
    }
    cost += sum * d;
    flow += d;
    show_step(t, step);
    progress.update(flow);
  }
}
