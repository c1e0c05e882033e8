/*
 * Counts how many of the given balls can reach the grid's border at once by straight steps without
 * two paths sharing a point, as a maximum flow with unit capacities. Grid points become pairs of
 * nodes joined by one arc, so that a point carries one path at most; `relaxed_escapes` builds this
 * network and `UnitDinic` solves it. Only `g` pads block a point: diagonal steps are not modelled,
 * and the points of other signal balls may be passed.
 */
#include "model/layers/relaxed_flow.h"

#include <algorithm>

namespace {

class UnitDinic {
 public:
  explicit UnitDinic(int nodes) : head_(size_t(nodes), -1), level_(size_t(nodes)), cur_(size_t(nodes)) {}

  // Arcs are stored in pairs, the arc at an even index and its reverse right after it, so `e ^ 1`
  // is the other one of the pair.
  void arc(int u, int v) {
    to_.push_back(v);
    cap_.push_back(1);
    next_.push_back(head_[size_t(u)]);
    head_[size_t(u)] = int(to_.size()) - 1;
    to_.push_back(u);
    cap_.push_back(0);
    next_.push_back(head_[size_t(v)]);
    head_[size_t(v)] = int(to_.size()) - 1;
  }

  // Uses up the capacities, so a second call would count only what the first left over.
  int64_t max_flow(int s, int t) {
    int64_t flow = 0;
    while (levels(s, t)) {
      cur_ = head_;
      for (int64_t f; (f = augment(s, t)) > 0;) flow += f;
    }
    return flow;
  }

 private:
  bool levels(int s, int t) {
    std::fill(level_.begin(), level_.end(), -1);
    std::vector<int> queue{s};
    level_[size_t(s)] = 0;
    for (size_t q = 0; q < queue.size(); ++q) {
      const int u = queue[q];
      for (int e = head_[size_t(u)]; e >= 0; e = next_[size_t(e)]) {
        const int v = to_[size_t(e)];
        if (cap_[size_t(e)] > 0 && level_[size_t(v)] < 0) {
          level_[size_t(v)] = level_[size_t(u)] + 1;
          queue.push_back(v);
        }
      }
    }
    return level_[size_t(t)] >= 0;
  }

  // One unit along a path of rising levels, by an explicit stack; 0 when
  // the level graph is blocked.
  int64_t augment(int s, int t) {
    std::vector<int> path;  // arcs taken
    int u = s;
    while (u != t) {
      // A reference, so arcs passed over stay passed over for the later searches of this phase;
      // `max_flow` resets it after new levels are set.
      int& e = cur_[size_t(u)];
      while (e >= 0 && !(cap_[size_t(e)] > 0 && level_[size_t(to_[size_t(e)])] == level_[size_t(u)] + 1))
        e = next_[size_t(e)];
      if (e >= 0) {
        path.push_back(e);
        u = to_[size_t(e)];
        continue;
      }
      // A dead end: no later search needs this node at this level.
      level_[size_t(u)] = -1;
      if (path.empty()) return 0;
      // The reverse arc points to the node the last step came from; its current arc is then moved
      // past the dead end.
      u = to_[size_t(path.back() ^ 1)];
      path.pop_back();
      cur_[size_t(u)] = next_[size_t(cur_[size_t(u)])];
    }
    for (int e : path) {
      --cap_[size_t(e)];
      ++cap_[size_t(e ^ 1)];
    }
    return 1;
  }

  std::vector<int> head_, to_, cap_, next_, level_, cur_;
};

}  // namespace

int64_t relaxed_escapes(const BallMap& map, int k, const std::vector<uint8_t>& sources) {
  // Point (x, y) has number p = x * gy + y, in-node 2p and out-node 2p + 1. One ball at k = 2
  // gives a 5 x 5 grid: its point (2, 2) is p = 12, nodes 24 and 25, with s = 50 and t = 51. `k`
  // must be at least 1.
  const int gx = k * (map.node_x + 1) + 1, gy = k * (map.node_y + 1) + 1;
  const int points = gx * gy, s = 2 * points, t = s + 1;
  auto pad = [&](int x, int y) {
    if (x % k || y % k || x / k < 1 || y / k < 1 || x / k > map.node_x || y / k > map.node_y) return false;
    return map.at(x / k - 1, y / k - 1) == BallKind::kNoRoute;
  };
  UnitDinic net(points * 2 + 2);
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  for (int x = 0; x < gx; ++x)
    for (int y = 0; y < gy; ++y) {
      if (pad(x, y)) continue;
      const int p = x * gy + y;
      net.arc(2 * p, 2 * p + 1);
      for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (nx >= 0 && ny >= 0 && nx < gx && ny < gy && !pad(nx, ny)) net.arc(2 * p + 1, 2 * (nx * gy + ny));
      }
      const bool border = x == 0 || y == 0 || x == gx - 1 || y == gy - 1;
      // A corner needs no exit: a straight step reaches it only from a border point that has its
      // own.
      const bool corner = (x == 0 || x == gx - 1) && (y == 0 || y == gy - 1);
      if (border && !corner) net.arc(2 * p + 1, t);
    }
  for (int i = 0; i < map.node_x; ++i)
    for (int j = 0; j < map.node_y; ++j) {
      const size_t id = size_t(i) * size_t(map.node_y) + size_t(j);
      // The flow enters at the in-node, so a routed ball takes up its own point. Ids past the end
      // of `sources` are no sources.
      if (id < sources.size() && sources[id] && map.kinds[id] == BallKind::kSignal)
        net.arc(s, 2 * (k * (i + 1) * gy + k * (j + 1)));
    }
  return net.max_flow(s, t);
}
