// Checks a solution point by point: one route per pin, each starting at its
// pin and ending on the border of the grid, every step straight or at 45
// degrees, and no grid point on two routes or twice on one.
//
// Unlike Route::_validate it reads the points as given (before collinear
// points are merged, so that a route doubling back is caught) and claims
// every point a route covers, its exit on the border included.
//
// Cost: O(number of points) for the per-route checks, O(total route length)
// for the occupancy, on a bitmap of the grid (one bit per grid point).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "input/problem_report.h"
#include "model/path.h"
#include "model/route.h"

// The points of one route as the check reads them.
struct RoutePoints {
  const Vertex* data;
  size_t size;
};

// Route k (counted from 0) is route(k), for k < route_count; it belongs to
// node id k of the array that `geometry` describes (node counts, grid size
// and node positions; its own paths are not read). Problems go to `report`,
// one line each, naming routes counted from 1 as in the file. Returns false
// when the grid's bitmap would exceed `memory_budget` bytes: the routes are
// then checked one by one but not against each other.
bool check_solution(const Route& geometry, size_t route_count,
                    const std::function<RoutePoints(size_t)>& route, int64_t memory_budget,
                    ProblemReport& report);

// The bytes check_solution needs for the occupancy of a grid.
int64_t solution_check_bytes(int64_t grid_x, int64_t grid_y);
