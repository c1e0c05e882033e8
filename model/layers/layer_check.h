// The check of a ball map's solution routed layer by layer, as the route
// file holds it: routes with their layers, and the balls listed as not
// escaped.
//
// Each layer on its own: every route starts at a signal ball's point (its
// via), steps straight or at 45 degrees, stays inside the grid, ends on its
// border and passes no point twice; no two routes of the layer share a
// point or cross on a diagonal; no route passes a `g` pad or the via of
// another ball still there (a ball's via runs from the top down to the
// layer of its route, through every layer for a ball not escaped). And the
// whole: every signal ball has exactly one route, on one layer, or a line
// saying it did not escape, not both.
//
// Cost: O(points the routes cover) time; memory a 32-bit owner per grid
// point, one layer at a time, plus the diagonal steps. A route stops being
// walked at its first fault, so each point is walked at most once per layer
// past the faults. Grids above kMaxCheckedPoints are not walked (the caller
// says the routes were not checked against each other).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/balls/ball_map.h"
#include "model/geometry/path.h"
#include "model/check/problem_report.h"

constexpr int64_t kMaxCheckedPoints = int64_t(1) << 26;

struct LayeredRoutes {
  struct Entry {
    Path path;
    int layer = 0;      // 1 = top
    std::string place;  // where it stands in its file ("line 12"), or empty
  };
  std::vector<Entry> routes;
  std::vector<int> unescaped;  // node ids listed as not escaped
};

// Checks `solution` of `map` at `interval`; each fault is one line in
// `report`, naming the balls. Returns false when the grid is too large to
// walk (nothing is reported then).
bool check_layered_routes(const BallMap& map, int interval, const LayeredRoutes& solution, ProblemReport& report);

// The node id of the ball whose point is (x, y) at `interval`, or -1.
int ball_at(const BallMap& map, int interval, const Vertex& v);
