// Dinic's maximum flow: BFS labels from the sink, blocking flow by DFS with
// current arcs. Each phase is O(V + E) for the labels plus the pushes.
#include <algorithm>
#include <climits>

#include "flow/network_flow.h"
#include "flow/solve_progress.h"

namespace {
// How far ahead in the FIFO the labelling fetches a node's arcs.
constexpr size_t kAhead = 16;
}  // namespace

bool RouteNetworkFlowImpl::dinic_labeling(int s, int t) {
  index_arcs();
  return label(s, t);
}

int RouteNetworkFlowImpl::dinic_augment(int t, int u, int f) {
  index_arcs();
  return augment(t, u, f);
}

int RouteNetworkFlowImpl::compute_maximum_flow(int s, int t, StepCallback step) {
  index_arcs();
  return max_flow(s, t, step);
}

bool RouteNetworkFlowImpl::label(int s, int t) {
  const size_t n = head.size();
  level.assign(n, 0);
  queue_.resize(n);
  // Every node enters the queue at most once, so a flat array is the FIFO.
  size_t front = 0, back = 0;
  level[size_t(t)] = 1;
  queue_[back++] = t;
  const Slot* arcs = slots.data();
  const int32_t* begin = slot_begin.data();
  int32_t* lv = level.data();
  const int32_t* fifo = queue_.data();
  while (front < back) {
    const int u = queue_[front++];
    // As in the cost search: fetch the arcs and heads' labels of the nodes
    // the FIFO serves next.
    if (back - front > kAhead) __builtin_prefetch(&arcs[begin[fifo[front + kAhead]]]);
    if (back - front > kAhead / 2) {
      const int w = fifo[front + kAhead / 2];
      for (int32_t k = begin[w], end = begin[w + 1]; k < end; ++k)
        __builtin_prefetch(&lv[arcs[k].to]);
    }
    const int32_t next_level = level[size_t(u)] + 1;
    for (int32_t k = slot_begin[size_t(u)], end = slot_begin[size_t(u) + 1]; k < end; ++k) {
      const int v = arcs[k].to;
      // Labels run backwards: the residual arc that matters is v -> u.
      if (arcs[k].rcap != 0 && level[size_t(v)] == 0) {
        level[size_t(v)] = next_level;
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
// limit is met, and otherwise advances past the arc. cur[u] is a slot.
int RouteNetworkFlowImpl::augment(int t, int u, int f) {
  if (u == t) return f;
  frames_.clear();
  frames_.push_back(Frame{u, f, 0});
  int returned = 0;
  bool returning = false;
  while (true) {
    Frame& fr = frames_.back();
    const size_t fu = size_t(fr.u);
    if (returning) {
      returning = false;
      push_slot(cur[fu], returned);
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
    const int32_t end = slot_begin[fu + 1];
    const int32_t want = level[fu] - 1;
    bool descended = false;
    while (cur[fu] < end) {
      const Slot& a = slots[size_t(cur[fu])];
      if (a.cap != 0 && level[size_t(a.to)] == want) {
        const int limit = std::min(a.cap, fr.f - fr.sum);
        if (a.to == t) {
          push_slot(cur[fu], limit);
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
    returned = frames_.back().sum;
    frames_.pop_back();
    if (frames_.empty()) return returned;
    returning = true;
  }
}

int RouteNetworkFlowImpl::max_flow(int s, int t, const StepCallback& step) {
  int total = 0;
  SolveProgress progress(int64_t(node_x) * node_y, int64_t(grid_x) * grid_y, true);
  for (int phase = 1; label(s, t); ++phase) {
    cur.assign(slot_begin.begin(), slot_begin.end() - 1);
    total += augment(t, s, INT_MAX);
    show_step(t, step);
    progress.update(total, phase);
  }
  return total;
}
