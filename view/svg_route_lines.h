// Routes as the vector picture writes them: straight runs from one end,
// and the shapes that several routes share, written once and placed by
// reference.
#pragma once

#include <cstdint>
#include <vector>

#include "model/geometry/route.h"

// A route's line: where it is written from and its straight runs, points
// inside a run in one direction left out. A line looks the same drawn from
// either end, so it is written from the end that needs fewer minus signs:
// a route heading up and left (its numbers all negative) from its border
// end. A route that never leaves its start is one run of length zero.
struct RouteLine {
  struct Run {
    int64_t dx, dy;
    bool operator==(const Run& o) const { return dx == o.dx && dy == o.dy; }
  };
  int64_t x = 0, y = 0;
  std::vector<Run> runs;

  void assign(const Path& path);  // the path must hold at least two points
};

// The routes whose runs repeat those of an earlier route, in the drawing
// order (node i outer, j inner), when writing the runs once and placing
// them by reference is shorter than writing them again: routes of a few
// runs are always written out.
//
// Cost: one pass over the routes' points, plus one more for each route
// that repeats a shape (to make sure the shapes are equal, not merely of
// equal hash); memory: two integers per node and a hash table of shapes.
class SharedShapes {
 public:
  explicit SharedShapes(const Route& route);

  // The shape route `id` is drawn with, or -1 when it is written out.
  int shape_of(int id) const { return id < int(shape_.size()) ? shape_[size_t(id)] : -1; }
  // The route that gives shape k its runs (the first to have them).
  int route_of(int k) const { return first_[size_t(k)]; }
  int count() const { return int(first_.size()); }

 private:
  std::vector<int> shape_;
  std::vector<int> first_;
};
