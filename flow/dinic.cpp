// Dinic's maximum flow: BFS labels from the sink, blocking flow by DFS with
// current arcs. Each phase is O(V + E) for the labels plus the pushes.
#include <algorithm>
#include <climits>

#include "flow/network_flow.h"

bool RouteNetworkFlowImpl::dinic_labeling(int s, int t) {
  index_arcs();
  const size_t n = head.size();
  level.assign(n, 0);
  queue_.resize(n);
  // Every node enters the queue at most once, so a flat array is the FIFO.
  size_t front = 0, back = 0;
  level[size_t(t)] = 1;
  queue_[back++] = t;
  while (front < back) {
    int u = queue_[front++];
    for (int32_t k = arc_begin[size_t(u)], end = arc_begin[size_t(u) + 1]; k < end; ++k) {
      int e = arc_order[size_t(k)];
      int v = edges[size_t(e)].to;
      // Labels run backwards: the residual arc that matters is v -> u.
      if (edges[size_t(e ^ 1)].cap != 0 && level[size_t(v)] == 0) {
        level[size_t(v)] = level[size_t(u)] + 1;
        queue_[back++] = v;
        if (v == s) return true;
      }
    }
  }
  return level[size_t(s)] != 0;
}

// The depth-first blocking-flow search, with an explicit stack: a path can
// be as long as the graph is large, far beyond what the call stack holds.
// Frames behave exactly like the recursive form: a child returns what it
// pushed, the parent moves that along its current arc, stops when its own
// limit is met, and otherwise advances past the arc.
int RouteNetworkFlowImpl::dinic_augment(int t, int u, int f) {
  if (u == t) return f;
  index_arcs();
  frames_.clear();
  frames_.push_back(Frame{u, f, 0});
  int returned = 0;
  bool returning = false;
  while (true) {
    Frame& fr = frames_.back();
    const size_t fu = size_t(fr.u);
    if (returning) {
      returning = false;
      push(arc_order[size_t(cur[fu])], returned);
      fr.sum += returned;
      if (fr.sum == fr.f) {
        returned = fr.sum;
        frames_.pop_back();
        if (frames_.empty()) return returned;
        returning = true;
        continue;
      }
      ++cur[fu];
    }
    const int32_t end = arc_begin[fu + 1];
    bool descended = false;
    while (cur[fu] < end) {
      int e = arc_order[size_t(cur[fu])];
      const Edge& a = edges[size_t(e)];
      if (a.cap != 0 && level[size_t(a.to)] + 1 == level[fu]) {
        int limit = std::min(a.cap, fr.f - fr.sum);
        if (a.to == t) {
          push(e, limit);
          fr.sum += limit;
          if (fr.sum == fr.f) break;
        } else {
          frames_.push_back(Frame{a.to, limit, 0});
          descended = true;
          break;
        }
      }
      ++cur[fu];
    }
    if (descended) continue;
    Frame& done = frames_.back();
    returned = done.sum;
    frames_.pop_back();
    if (frames_.empty()) return returned;
    returning = true;
  }
}

int RouteNetworkFlowImpl::compute_maximum_flow(int s, int t, StepCallback step) {
  int total = 0;
  while (dinic_labeling(s, t)) {
    cur.assign(arc_begin.begin(), arc_begin.end() - 1);
    total += dinic_augment(t, s, INT_MAX);
    do_callback(t, step);
  }
  return total;
}
