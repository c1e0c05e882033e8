// Checks a solution: one route per pin, each starting at its pin and
// ending on the border of the grid (pin_grid.h), every step straight or at
// 45 degrees and to a point of its own (no point repeated), no grid point
// on two routes or twice on one, and no two diagonal steps crossing in a
// unit square (crossings.h).
//
// Unlike Route::_validate it reads the points as given (before collinear
// points are merged, so that a route doubling back is caught) and claims
// every point a route covers, its exit on the border included.
//
// Cost: O(number of points) for the per-route checks; the shared points are
// found from the routes' segments (segment_overlap.h), in bounded memory,
// at any size. Crossing diagonals cost O(D log D) for D diagonal unit
// steps, nothing when there are none. The point-by-point methods (a bitmap
// of the grid or a sorted list of the covered points) give the same lines
// where they run and are kept as the reference the segments are tested
// against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/problem_report.h"
#include "model/path.h"
#include "model/route.h"
#include "model/segment_overlap.h"

// The most grid points the point-by-point methods walk (a second or so);
// beyond, they refuse like one whose bitmap does not fit in memory.
constexpr int64_t kMaxCheckedPoints = int64_t(1) << 28;

// How points covered twice are found: from the routes' segments, on a
// bitmap of the grid (1 bit per grid point) or in a sorted list of the
// covered points (16 bytes each). All give the same lines.
enum class OverlapMethod { segments, bitmap, list };

// The routes a check reads: route k (counted from 0) is points(k, buffer),
// for k < count, called from several threads with a buffer each. place(k),
// when given, says where route k stands in its file ("line 6"); each
// problem line of one route begins with it.
struct CheckedRoutes {
  size_t count;
  RouteSource points;
  std::function<std::string(size_t)> place;
  // Route k as a stored Path when its points are exactly those (optional):
  // the overlap passes read it in place.
  std::function<const Path*(size_t)> stored;
};

// Route k belongs to node id k of the array that `geometry` describes
// (node counts, grid size and node positions; its own paths are not read).
// Problems go to `report`, one line each, naming routes counted from 1 as
// in the file. Returns why the routes were not checked against each other
// (not even in passes do they fit in `memory_budget` bytes; a budget of 0
// asks for the routes one by one only), or an empty string when they were;
// routes are checked one by one in any case. Crossings are looked for with
// the shared points. The segment method uses up to `threads` threads.
std::string check_solution(const Route& geometry, const CheckedRoutes& routes, int64_t memory_budget,
                           ProblemReport& report, OverlapMethod method = OverlapMethod::segments,
                           int threads = 1);

// The bytes check_solution needs for the occupancy of a grid.
int64_t solution_check_bytes(int64_t grid_x, int64_t grid_y);
