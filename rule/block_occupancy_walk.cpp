// The block occupancy's edge walks: runs from decision to decision, with
// the direction fixed at compile time for the walks' loops.
#include <algorithm>
#include <vector>

#include "rule/block_occupancy.h"
#include "rule/block_occupancy_inline.h"

// Steps of a lateral run from p (where the walk has decided to step
// sideways) to the first point whose decision is no longer sideways.
int64_t BlockOccupancy::lateral_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes,
                                    bool& at_node) const {
  const Vertex d = s.lat;
  // Level with the target across the run: sideways is over there.
  int64_t end = std::min(kReach, int64_t(along(s.target, d) - along(p, d)) * (d.x + d.y));
  // Blocked ahead: the point beyond r is occupied.
  end = std::min(end, 1 + scan(step(p, d, 2), d, true, end - 1));
  int64_t node = node_along(p, d, end, nodes);
  at_node = node <= end;
  return std::min(end, node);
}

// Steps of an inward run from p to the first point where the walk reaches a
// node, may step sideways, or finds its inward point occupied.
int64_t BlockOccupancy::inward_run(Vertex p, const WalkPlan& s, const NodeProbe& nodes,
                                   bool& at_node) const {
  const Vertex d = s.in;
  int64_t end = kReach;
  const bool sideways = (s.lat.x != d.x || s.lat.y != d.y) && along(p, s.lat) != along(s.target, s.lat);
  if (sideways) {
    // First r = p + t * d whose side point r + lat is free, skipping the
    // point level with the target along the run. A successful walk ends
    // almost every inward run here, so this scan bounds the others.
    Vertex side = p + s.lat;
    int64_t t = 1 + scan(step(side, d, 1), d, false, end - 1);
    if (t <= end && along(step(p, d, t), d) == along(s.target, d))
      t = t + 1 + scan(step(side, d, t + 1), d, false, end - t - 1);
    end = std::min(end, t);
  }
  // Blocked ahead: the point beyond r is occupied.
  end = std::min(end, 1 + scan(step(p, d, 2), d, true, end - 1));
  int64_t node = node_along(p, d, end, nodes);
  at_node = node <= end;
  return std::min(end, node);
}


// The walk with its inward step (InX, InY) and lateral step (LatX, LatY)
// fixed at compile time; the same decisions as walk_any(). A run that ended
// on a free side point or before an occupied point tells the next decision
// the state of that point (the run's own claims lie on its line, never
// there), so the decision does not look it up again.
template <int InX, int InY, int LatX, int LatY>
bool BlockOccupancy::walk_fixed(const WalkPlan& s, const NodeProbe& nodes,
                                std::vector<Vertex>* corners, Vertex& end) {
  constexpr bool kSideways = InX != LatX || InY != LatY;
  constexpr int kInAxis = InX != 0 ? 0 : 1, kInSign = InX + InY;
  constexpr int kLatAxis = LatX != 0 ? 0 : 1, kLatSign = LatX + LatY;
  enum Known { kUnknown, kFree, kOccupied };
  const Vertex in(InX, InY), lat(LatX, LatY);
  const Vertex target = s.target;
  enum { kNone, kLateral, kInward } prev = kNone;
  Vertex p = s.start;
  if (s.mark) claim(p.x, p.y);
  bool at_node = nodes.unrouted_at(p.x, p.y);
  Known lat_point = kUnknown, in_point = kUnknown;
  for (;;) {
    if (at_node) {
      if (corners) corners->push_back(p);
      end = p;
      return true;
    }
    bool lateral = false;
    if (kSideways && p.x != target.x && p.y != target.y)
      lateral = lat_point != kUnknown ? lat_point == kFree : is_free(p.x + LatX, p.y + LatY);
    if (!lateral && (in_point == kOccupied || (in_point == kUnknown && !is_free(p.x + InX, p.y + InY))))
      return false;
    if (corners && prev != (lateral ? kLateral : kInward)) corners->push_back(p);
    prev = lateral ? kLateral : kInward;
    lat_point = in_point = kUnknown;
    int64_t len;
    if (kSideways && lateral) {
      const int pos = kLatAxis == 0 ? p.x : p.y, goal = kLatAxis == 0 ? target.x : target.y;
      len = std::min(kReach, int64_t(goal - pos) * kLatSign);
      const int64_t blocked =
          1 + scan_t<kLatAxis, kLatSign, true>(p.x + 2 * LatX, p.y + 2 * LatY, len - 1);
      if (blocked <= len) {
        len = blocked;
        lat_point = kOccupied;
      }
      const int across = kLatAxis == 0 ? p.y : p.x;
      int64_t node = on_node_line(across) ? node_along(p, lat, len, nodes) : len + 1;
      at_node = node <= len;
      len = std::min(len, node);
      if (s.mark) claim_run<kLatAxis, kLatSign>(p, len);
      p = step(p, lat, len);
    } else {
      len = kReach;
      int64_t side = len + 1, blocked;
      const int lat_pos = kLatAxis == 0 ? p.x : p.y, lat_goal = kLatAxis == 0 ? target.x : target.y;
      const int in_pos = kInAxis == 0 ? p.x : p.y, in_goal = kInAxis == 0 ? target.x : target.y;
      const int across = kInAxis == 0 ? p.y : p.x;
      const int side_offset = (across & 7) + kLatSign;
      if (kSideways && kInSign > 0 && lat_pos != lat_goal && side_offset >= 0 && side_offset < 8 &&
          (kInAxis == 0 ? p.y + LatY < height_ && p.y + LatY >= 0 : p.x + LatX < width_ && p.x + LatX >= 0)) {
        scan_inward<kInAxis, kLatSign>(p.x, p.y, int64_t(in_goal) - in_pos, side, blocked);
        len = std::min({len, side, blocked});
      } else {
        if (kSideways && lat_pos != lat_goal) {
          const int sx = p.x + LatX, sy = p.y + LatY;
          int64_t t = 1 + scan_t<kInAxis, kInSign, false>(sx + InX, sy + InY, len - 1);
          if (t <= len && in_pos + kInSign * t == in_goal)
            t = t + 1 + scan_t<kInAxis, kInSign, false>(sx + int(t + 1) * InX, sy + int(t + 1) * InY,
                                                        len - t - 1);
          side = t;
          len = std::min(len, t);
        }
        blocked = 1 + scan_t<kInAxis, kInSign, true>(p.x + 2 * InX, p.y + 2 * InY, len - 1);
        len = std::min(len, blocked);
      }
      int64_t node = on_node_line(across) ? node_along(p, in, len, nodes) : len + 1;
      at_node = node <= len;
      len = std::min(len, node);
      if (len == side) lat_point = kFree;
      if (len == blocked) in_point = kOccupied;
      if (s.mark) claim_run<kInAxis, kInSign>(p, len);
      p = step(p, in, len);
    }
  }
}

bool BlockOccupancy::walk(const WalkPlan& s, const NodeProbe& nodes, std::vector<Vertex>* corners,
                          Vertex& end) {
  if (nodes.k != k_) {
    k_ = nodes.k;
    k_magic_ = ~uint64_t(0) / uint64_t(k_) + 1;
  }
  const Vertex in = s.in, lat = s.lat;
  // The solver starts walks on the top and left edges only.
  if (in.x == 0 && in.y == 1) {
    if (lat.x == 1) return walk_fixed<0, 1, 1, 0>(s, nodes, corners, end);
    if (lat.x == -1) return walk_fixed<0, 1, -1, 0>(s, nodes, corners, end);
    if (lat.y == 1) return walk_fixed<0, 1, 0, 1>(s, nodes, corners, end);
  } else if (in.x == 1 && in.y == 0) {
    if (lat.y == 1) return walk_fixed<1, 0, 0, 1>(s, nodes, corners, end);
    if (lat.y == -1) return walk_fixed<1, 0, 0, -1>(s, nodes, corners, end);
    if (lat.x == 1) return walk_fixed<1, 0, 1, 0>(s, nodes, corners, end);
  }
  return walk_any(s, nodes, corners, end);
}

bool BlockOccupancy::walk_any(const WalkPlan& s, const NodeProbe& nodes,
                              std::vector<Vertex>* corners, Vertex& end) {
  enum { kNone, kLateral, kInward } prev = kNone;
  const bool sideways = s.lat.x != s.in.x || s.lat.y != s.in.y;
  Vertex p = s.start;
  if (s.mark) claim(p.x, p.y);
  // Run ends are node-tested by the run itself, so only the start needs it.
  bool at_node = nodes.unrouted_at(p.x, p.y);
  for (;;) {
    if (at_node) {
      if (corners) corners->push_back(p);
      end = p;
      return true;
    }
    Vertex b = p + s.lat;
    bool lateral = sideways && p.x != s.target.x && p.y != s.target.y && is_free(b.x, b.y);
    if (!lateral) {
      Vertex a = p + s.in;
      if (!is_free(a.x, a.y)) return false;
    }
    if (corners && prev != (lateral ? kLateral : kInward)) corners->push_back(p);
    prev = lateral ? kLateral : kInward;
    Vertex d = lateral ? s.lat : s.in;
    int64_t len = lateral ? lateral_run(p, s, nodes, at_node) : inward_run(p, s, nodes, at_node);
    if (s.mark) claim_line(p + d, d, len);
    p = step(p, d, len);
  }
}
