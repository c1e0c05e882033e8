// Checks a solution: one route per pin, each starting at its pin and
// ending on the border of the grid (pin_grid.h), every step straight or at
// 45 degrees and to a point of its own (no point repeated), inside the
// grid, no grid point on two routes or twice on one, and no two diagonal
// steps crossing in a unit square (crossings.h).
//
// Every check runs on every route, whatever else is wrong with it: a route
// gets one line per kind of fault it has (away from its pin, leaving the
// grid, a repeated point, a bent step, ending inside the grid, passing a
// point twice) and one per other route it shares points with, naming the
// first shared point; a bent or off-grid step leaves the route's other
// segments compared with every route (route_runs.h).
//
// Unlike Route::_validate it reads the points as given (before collinear
// points are merged, so that a route doubling back is caught) and claims
// every point a route covers, its exit on the border included.
//
// Cost: O(number of points) for the per-route checks, shared out among the
// threads given; the shared points are found from the routes' segments
// (segment_overlap.h), in bounded memory, at any size. Crossing diagonals
// cost O(D log D) time and 16 bytes per diagonal unit step for D such
// steps (crossings.h), nothing when there are none. Memory beyond the
// routes: the shared-point sweep's, at most 1.2 GB (segment_overlap.h),
// plus a bit per route and, per thread, one route's points when they are
// not stored as an array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/check/problem_report.h"
#include "model/geometry/path.h"
#include "model/geometry/route.h"
#include "model/geometry/segment_overlap.h"

// The routes a check reads: route k (counted from 0) is points(k, buffer),
// for k < count, called from several threads with a buffer each. place(k),
// when given, says where route k stands in its file ("line 6"); each
// problem line of one route begins with it (called from several threads).
struct CheckedRoutes {
  size_t count;
  RouteSource points;
  std::function<std::string(size_t)> place = nullptr;
  // Route k as a stored Path when its points are exactly those (optional):
  // the overlap passes read it in place.
  std::function<const Path*(size_t)> stored = nullptr;
  // Called on the calling thread now and then with the work done so far:
  // what is counted ("routes", then those of the shared-point sweep,
  // segment_overlap.h), the parts done and their number (optional).
  std::function<void(const char* counted, int64_t done, int64_t total)> progress = nullptr;
  // Whether route k may be empty: a ball map's position without a signal
  // ball, or a ball the file lists as unescaped (optional: none may).
  std::function<bool(size_t)> may_be_empty = nullptr;
  // Route k as problem lines name it ("route of C7"; optional: "route 8").
  std::function<std::string(size_t)> name = nullptr;
};

// How the shared points are found: find_shared_points (segment_overlap.h)
// unless a test hands in a reference to compare it with.
using SharedPointFinder =
    std::function<std::string(const OverlapRoutes&, int64_t memory_budget, int threads, std::vector<SharedPoint>&)>;

// Route k belongs to node id k of the array that `geometry` describes
// (node counts, grid size and node positions; its own paths are not read).
// Problems go to `report`, one line each, naming routes counted from 1 as
// in the file, in route order within each pass: the routes' own problems,
// then their shared points, then crossing steps. A report with a sink gets
// each line on the calling thread as soon as it and all before it are
// found, the routes' own problems while that pass runs. Returns why the
// routes were not checked against each other (not even in passes do they
// fit in `memory_budget` bytes; a budget of 0 asks for the routes one by
// one only), or an empty string when they were; routes are checked one by
// one in any case. Crossings are looked for with the shared points. Uses
// up to `threads` threads.
std::string check_solution(const Route& geometry, const CheckedRoutes& routes, int64_t memory_budget,
                           ProblemReport& report, int threads = 1, const SharedPointFinder& finder = nullptr);
