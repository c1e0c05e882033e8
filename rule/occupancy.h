// The occupancy of one routing frame and the edge walk over it.
//
// The rule-based solver keeps its occupancy behind this interface so that the
// point-by-point reference bitmap and the run-by-run block engine can be
// swapped and compared. Both must answer every query identically.
#pragma once

#include <cstdint>
#include <vector>

#include "model/geometry/path.h"

// Stage of a node that has no route yet.
constexpr int UNROUTED = 1 << 30;

// Answers whether a grid point is an unrouted node, for the node test of
// the edge walk. Table entries beyond the node counts are spare entries that
// hold UNROUTED; indices beyond the table are no node at all.
struct NodeProbe {
  const std::vector<std::vector<int>>* stage = nullptr;
  int k = 1;

  bool unrouted_at(int x, int y) const {
    if (x <= 0 || y <= 0 || x % k != 0 || y % k != 0) return false;
    size_t i = size_t(x / k), j = size_t(y / k);
    if (i >= stage->size() || j >= (*stage)[i].size()) return false;
    return (*stage)[i][j] == UNROUTED;
  }
};

// One edge walk. It starts at `start`; at every point it takes, in this order
// of precedence: an unrouted node (success); a lateral step `lat` when that
// point is free and the current point is level with `target` in neither x
// nor y; an inward step `in` when that point is free; else it fails.
struct WalkPlan {
  Vertex start;
  Vertex in;
  Vertex lat;
  Vertex target;
  bool mark = false;
};

// Aligned to a cache line: the frames of quadrants routed side by side
// must not share one (every claim writes the change count).
class alignas(64) Occupancy {
 public:
  virtual ~Occupancy() = default;

  // Clears the frame to `rows` x-positions by `words` 32-point words in y.
  // Points outside that area count as occupied and are never claimed.
  virtual void reset(int rows, int words) = 0;
  // Drops the frame's storage; the next reset allocates it again.
  virtual void release() = 0;
  virtual bool is_free(int x, int y) const = 0;
  virtual void claim(int x, int y) = 0;
  // Claims every point from a to b inclusive, stepping by the signs of the
  // coordinate differences (straight or 45-degree segments).
  virtual void claim_segment(Vertex a, Vertex b) = 0;
  // Claims every point of the path through `corners` (segments as above).
  virtual void claim_path(const std::vector<Vertex>& corners) {
    if (corners.empty()) return;
    claim(corners[0].x, corners[0].y);
    for (size_t c = 1; c < corners.size(); ++c) claim_segment(corners[c - 1], corners[c]);
  }
  // Whether every point of the straight segment from a to b, a itself
  // excluded, is free. Point by point here; engines may scan faster.
  virtual bool free_after(Vertex a, Vertex b) const {
    Vertex d((b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y));
    for (Vertex p = a; p != b;) {
      p = p + d;
      if (!is_free(p.x, p.y)) return false;
    }
    return true;
  }
  // Runs one walk. Returns true when a node was reached and sets `end` to
  // it. When marking, every point entered (the start included) is claimed,
  // also when the walk fails. When `corners` is given it receives the first
  // point of every straight run and then the node, in walk order.
  virtual bool walk(const WalkPlan& plan, const NodeProbe& nodes, std::vector<Vertex>* corners,
                    Vertex& end) = 0;
  // Bytes the frame needs for rows x words, for the memory estimate.
  virtual int64_t frame_bytes(int64_t rows, int64_t words) const = 0;

  // Grows with every reset and claim: an unchanged count means an unchanged
  // frame.
  uint64_t changes() const { return changes_; }

 protected:
  uint64_t changes_ = 0;
};
