// Helpers for tests that set a solution by hand.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "model/path.h"
#include "model/route.h"

// A route that computes nothing: tests fill its counts, grid and paths.
class FixedRoute : public Route {
 public:
  void compute(StepCallback) override {}
};

// A path made by appending the points in order (collinear runs merge).
inline Path make_path(std::initializer_list<Vertex> points) {
  Path p;
  for (const Vertex& v : points) p.append(v);
  return p;
}

using Coords = std::vector<std::pair<int, int>>;

// The points of a path as (x, y) pairs, for comparisons in tests.
inline Coords coords(const Path& p) {
  Coords out;
  for (const Vertex& v : p) out.emplace_back(v.x, v.y);
  return out;
}
