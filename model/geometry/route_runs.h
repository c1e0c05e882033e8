// The grid points a route covers, cut into runs along rows and columns:
// the one definition that the shared-point sweep, the crossing finder and
// the test references all walk by.
//
// A step is walkable when both its ends lie inside the grid and it runs
// straight or at 45 degrees (a step to the same point is walkable and
// covers nothing new). A route covers its points inside the grid and every
// point of its walkable steps; a step that is not walkable (bent, or with
// an end outside the grid) covers only its inside end. So a route with one
// bad step still has its other segments compared with every other route.
//
// Runs cover disjoint sets of the route's visits, in walk order: its first
// point, then each walkable step without its first point (the joint belongs
// to the step before), and the inside end of each step that is not. A run
// along x is a range of one row; a run along y a range of one column; a
// 45-degree step gives one single-point run per unit step.
//
// Invariant: each visit of a point lies in exactly one run, and a visit's
// walk position (`pos`) grows along the route. Cost: O(points + diagonal
// unit steps) per route, no memory.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "model/geometry/path.h"

// The grid as swept: a grid wider than tall is swept across (x and y
// trade places), so that its rows are the more.
struct SweptGrid {
  int64_t grid_x, grid_y;
  bool across;
  SweptGrid(int64_t gx, int64_t gy) : grid_x(std::min(gx, gy)), grid_y(std::max(gx, gy)), across(gy < gx) {}
};

inline bool inside_grid(const Vertex& v, int64_t grid_x, int64_t grid_y) {
  return v.x >= 0 && v.y >= 0 && v.x < grid_x && v.y < grid_y;
}

// Whether a step is straight, at 45 degrees or to the same point.
inline bool straight_or_diagonal(const Vertex& a, const Vertex& b) {
  const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  return dx == 0 || dy == 0 || dx == dy || dx == -dy;
}

inline bool walkable_step(const Vertex& a, const Vertex& b, int64_t grid_x, int64_t grid_y) {
  return inside_grid(a, grid_x, grid_y) && inside_grid(b, grid_x, grid_y) && straight_or_diagonal(a, b);
}

// Calls row(y, xa, xb, pos) for every run along a row (from xa to xb, in
// either order, xa at walk position pos) and column(x, ya, yb, pos) for
// every run along a column, in walk order, for the points [first, last),
// in the swept grid's coordinates. Without `kTestSteps` every step must be
// walkable (a route the per-route check found so): the tests are skipped.
template <bool kTestSteps, class It, class Row, class Column>
void for_each_run_of(It first, It last, const SweptGrid& g, Row row, Column column) {
  if (first == last) return;
  auto x_of = [&g](const Vertex& v) { return int64_t(g.across ? v.y : v.x); };
  auto y_of = [&g](const Vertex& v) { return int64_t(g.across ? v.x : v.y); };
  auto inside = [&g](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < g.grid_x && y < g.grid_y; };
  auto magnitude = [](int64_t v) { return v < 0 ? -v : v; };
  auto sign = [](int64_t v) { return int64_t((v > 0) - (v < 0)); };
  // The invariant, asserted run by run: runs inside the grid, each
  // starting past the visits of the runs before it.
#ifndef NDEBUG
  int64_t untaken = 0;  // the first walk position no run has covered
  auto take = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t at) {
    assert(inside(x0, y0) && inside(x1, y1) && at >= untaken);
    untaken = at + std::max(magnitude(x1 - x0), magnitude(y1 - y0)) + 1;
  };
#else
  auto take = [](int64_t, int64_t, int64_t, int64_t, int64_t) {};
#endif
  int64_t ax = x_of(*first), ay = y_of(*first);
  if (!kTestSteps || inside(ax, ay)) {
    take(ax, ay, ax, ay, 0);
    row(ay, ax, ax, int64_t(0));
  }
  int64_t pos = 0;
  for (++first; first != last; ++first) {
    const int64_t bx = x_of(*first), by = y_of(*first);
    const int64_t dx = bx - ax, dy = by - ay;
    const int64_t sx = sign(dx), sy = sign(dy);
    const bool ends_inside = !kTestSteps || (inside(ax, ay) && inside(bx, by));
    if (kTestSteps && (!ends_inside || (dx != 0 && dy != 0 && dx != dy && dx != -dy))) {
      pos += 1;
      if (inside(bx, by)) {
        take(bx, by, bx, by, pos);
        row(by, bx, bx, pos);
      }
    } else if (dy == 0 && dx != 0) {
      take(ax + sx, ay, bx, ay, pos + 1);
      row(ay, ax + sx, bx, pos + 1);
    } else if (dx == 0 && dy != 0) {
      take(ax, ay + sy, ax, by, pos + 1);
      column(ax, ay + sy, by, pos + 1);
    } else {
      for (int64_t t = 1; t <= magnitude(dx); ++t) {
        take(ax + t * sx, ay + t * sy, ax + t * sx, ay + t * sy, pos + t);
        row(ay + t * sy, ax + t * sx, ax + t * sx, pos + t);
      }
    }
    if (ends_inside) pos += std::max(magnitude(dx), magnitude(dy));
    ax = bx;
    ay = by;
  }
}
