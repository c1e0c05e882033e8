// The check of a ball map's solution routed layer by layer, as the route
// file holds it: routes with their layers, and the balls listed as not
// escaped.
//
// Each layer on its own: every route starts at a signal ball's point (its
// via), steps straight or at 45 degrees, stays inside the grid, ends on its
// border and passes no point twice; no two routes of the layer share a
// point or cross on a diagonal; no route passes a `g` pad, the point of a
// ball that escapes on the layer (its route starts there) or the via of a
// ball still there (a ball's via runs from the top down to the layer of its
// route, through every layer for a ball not escaped; below it the point is
// free). The routes keep to the layers the map allows (`layers N`; one
// without the line, any number for `layers auto`). And the whole: every
// signal ball has exactly one route, on one layer, or a line saying it did
// not escape, not both.
//
// A pair of routes sharing points is named once, at the first shared point
// of the later route's walk, with the number of points they share. Only a
// bent step or one off the grid ends a route's walk: past any other fault
// it goes on, so that every route it meets is named.
//
// Cost: O(points the routes cover) time, plus O(log pairs) per point
// covered more than once; memory a 32-bit owner per grid point, one layer
// at a time, the diagonal steps and the points covered more than once.
// Grids above kMaxCheckedPoints are not walked (the caller says the routes
// were not checked against each other).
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
