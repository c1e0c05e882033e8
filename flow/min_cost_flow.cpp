// Minimum-cost flow by successive shortest paths. The search is a FIFO
// label-correcting Bellman-Ford (SPFA) on raw arc costs, reverse arcs'
// negative costs included; no potentials, so its ties are those of the
// FIFO order, the newest-first arc walk and strict improvement only.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "flow/network_flow.h"
#include "flow/run_estimate.h"
#include "model/progress_line.h"
#include "model/time_left.h"
#include "model/time_left_profiles.h"

namespace {
// How far ahead in the FIFO the scan fetches a node's arcs.
constexpr size_t kAhead = 16;
}  // namespace

int RouteNetworkFlowImpl::shortest_path(int s, int t, std::vector<double>& dist,
                                        std::vector<int>& pre, bool find_cycle) {
  index_arcs();
  const int result = spfa(s, t, find_cycle);
  const size_t n = head.size();
  dist.resize(n);
  pre.resize(n, 0);
  // Nodes this search did not improve keep what pre held.
  for (size_t v = 0; v < n; ++v) {
    dist[v] = label_[v].dist;
    if (label_[v].via >= 0) pre[v] = slot_arc[size_t(label_[v].via)];
  }
  return result;
}

int RouteNetworkFlowImpl::spfa(int s, int t, bool find_cycle) {
  const size_t n = head.size();
  const double inf = 100000.0 * double(n);
  const double cycle_bound = std::sqrt(double(n));
  label_.assign(n, Label{inf, -1, 0});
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
  l[s].dist = 0.0;
  l[s].queued = 1;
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
    for (int32_t k = begin[u], end = begin[u + 1]; k < end; ++k) {
      const Slot& a = arcs[k];
      if (a.cap == 0) continue;
      Label& v = l[a.to];
      const double through = l[u].dist + double(a.cost);
      if (!(v.dist > through)) continue;
      v.dist = through;
      v.via = k;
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
  return l[t].dist < double(n) ? 1 : 0;
}

void RouteNetworkFlowImpl::compute_costflow(int s, int t, int& flow, double& cost,
                                            StepCallback step) {
  index_arcs();
  flow = 0;
  cost = 0.0;
  ProgressLine progress;
  const int64_t pins = int64_t(node_x) * node_y;
  TimeLeft left(pins, &kFlowPaceProfile);
  left.expect(expected_flow_seconds(pins, int64_t(grid_x) * grid_y, false));
  while (spfa(s, t, false)) {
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
    if (progress.due()) {
      const double elapsed = progress.elapsed();
      left.record(elapsed, flow);
      const std::string estimate = left.text();
      progress.show("routing: " + std::to_string(flow) + " of " + std::to_string(pins) + " pins, " +
                    ProgressLine::duration(elapsed) + " elapsed" +
                    (estimate.empty() ? "" : ", " + estimate));
    }
  }
}
