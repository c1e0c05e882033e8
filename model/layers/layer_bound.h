// A lower bound on the board layers that any layer-by-layer routing of a
// ball map needs at a given interval (vias in the pads, blind vias ending
// where their ball escapes; see layer_map.h).
#pragma once

#include <cstdint>

#include "model/balls/ball_map.h"

struct LayerBound {
  // At least this many layers (0 for a map without signal balls), or
  // kNever when some balls can escape on no layer at all.
  int layers = 0;
  static constexpr int kNever = -1;
  // What gives it. A ring: the boundary of the grid rectangle x0..x1 by
  // y0..y1, `balls` the signal balls on or inside it but not at its
  // corners, `points` its points a route from them can take: neither
  // corners nor `g` pads. A cut: `balls` the signal balls of the grid
  // rectangle x0..x1 by y0..y1, `points` the most of them one layer can
  // escape (relaxed_flow.h).
  enum Kind { kRing, kCut };
  Kind kind = kRing;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int64_t balls = 0;
  int64_t points = 0;
};

// Rectangles examined at most (1.7e8, 162 side positions each way, take
// about 0.6 s on one core); larger maps examine an even sample of the
// rectangles' sides, which still gives a valid, if weaker, bound.
constexpr int64_t kMaxBoundRings = int64_t(1000) * 1000 * 1000;

// Grids up to this many points get the cuts of nested sets as well (a cut
// takes about 150 bytes a point).
constexpr int64_t kMaxCutPoints = int64_t(1) << 19;

// The best bound over the boundaries of grid rectangles, for `map` at
// `interval` (grid points k(n + 1) + 1 a side), and, `with_cuts`, over the
// cuts of the balls of nested rectangles (depth d: columns d .. node_x -
// 1 - d, rows likewise) and of the best ring's. See layer_bound.cpp for the
// argument. Among the rings of the best bound, the one with the most balls
// per point is reported, and of those the smallest; a cut only where it
// gives more.
LayerBound layer_bound(const BallMap& map, int interval, int64_t max_rings = kMaxBoundRings, bool with_cuts = true);
