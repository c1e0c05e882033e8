// Checks a solution point by point: one route per pin, each starting at its
// pin and ending on the border of the grid (pin_grid.h), every step straight
// or at 45 degrees, no grid point on two routes or twice on one, and no two
// diagonal steps crossing in a unit square (crossings.h).
//
// Unlike Route::_validate it reads the points as given (before collinear
// points are merged, so that a route doubling back is caught) and claims
// every point a route covers, its exit on the border included.
//
// Cost: O(number of points) for the per-route checks, O(total route length)
// for the occupancy, on a bitmap of the grid (one bit per grid point); the
// occupancy is skipped when either is too large. Crossing diagonals cost
// O(D log D) for D diagonal unit steps, nothing when there are none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/problem_report.h"
#include "model/path.h"
#include "model/route.h"

// The points of one route as the check reads them.
struct RoutePoints {
  const Vertex* data;
  size_t count;
  RoutePoints(const Vertex* points, size_t n) : data(points), count(n) {}
  // A path's points, decoded into `buffer`, which must outlive the result.
  RoutePoints(const Path& path, std::vector<Vertex>& buffer) : RoutePoints(nullptr, 0) {
    path.copy_to(buffer);
    data = buffer.data();
    count = buffer.size();
  }
  size_t size() const { return count; }
  const Vertex& operator[](size_t i) const { return data[i]; }
};

// The most grid points the overlap check walks (a second or so); beyond,
// it is skipped like one whose bitmap does not fit in memory.
constexpr int64_t kMaxCheckedPoints = int64_t(1) << 28;

// How points covered twice are found: on a bitmap of the grid (1 bit per
// grid point) or in a sorted list of the covered points (16 bytes each).
// Both give the same lines; `cheaper` takes the one needing less memory.
enum class OverlapMethod { cheaper, bitmap, list };

// The routes a check reads: route k (counted from 0) is points(k), for
// k < count. place(k), when given, says where route k stands in its file
// ("line 6"); each problem line of one route begins with it.
struct CheckedRoutes {
  size_t count;
  std::function<RoutePoints(size_t)> points;
  std::function<std::string(size_t)> place;
};

// Route k belongs to node id k of the array that `geometry` describes
// (node counts, grid size and node positions; its own paths are not read).
// Problems go to `report`, one line each, naming routes counted from 1 as
// in the file. Returns why
// the routes were not checked against each other (the grid's bitmap would
// exceed `memory_budget` bytes, or they cover more than kMaxCheckedPoints
// grid points), or an empty string when they were; routes are checked one
// by one in any case. Crossings are looked for with the overlaps.
std::string check_solution(const Route& geometry, const CheckedRoutes& routes, int64_t memory_budget,
                           ProblemReport& report, OverlapMethod method = OverlapMethod::cheaper);

// The bytes check_solution needs for the occupancy of a grid.
int64_t solution_check_bytes(int64_t grid_x, int64_t grid_y);
