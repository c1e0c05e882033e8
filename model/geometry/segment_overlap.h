// Grid points covered twice, found from the routes' segments rather than
// point by point, so that solutions covering tens of billions of grid
// points are checked in seconds and bounded memory.
//
// Each route is cut into runs along rows and columns (route_runs.h). Two
// runs meet only where: rows meet rows in their own row, columns columns in
// their own column, and a column meets a row where it crosses it. So a
// sweep over the columns finds every shared point (band_sweep.h), in bands
// of columns that bound its memory and that usable threads take side by
// side. When points are shared, a second pass names them
// (shared_point_names.h): per route, every other route it shares points
// with, and itself when it passes a point twice, each with its first
// shared point: the lines a point-by-point walk gives.
//
// Invariants: runs are disjoint within a route and cover each of its visits
// exactly once; a point is shared iff two runs cover it.
// Cost: O(S + B * S + C) time for S runs, B bands and C columns (a route
// is read only by the bands its columns reach), plus the bitset words a
// column run spans (its length / 64 + 2). Memory, for t threads on a grid
// swept as X columns of Y rows: the plan's three tables of 8 bytes per
// column, one set per thread while counting, 24 (X + 1)(t + 1) bytes in
// all; per thread a band's runs at 8 bytes each (two arrays), 4.25 bytes
// per row and 16 per column; the bands take what the budget leaves after
// an eighth kept for the shared points, at most 1.2 GB in all. Naming adds
// O(S log P + V log V) for P shared points visited V times, 24 bytes per
// visit and 32 per pair of routes sharing a point, within that eighth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/geometry/path.h"
#include "model/geometry/route_runs.h"

// A route's points as given, read into `buffer` when they are not stored
// as an array already. Called from several threads at once, each with its
// own buffer.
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

using RouteSource = std::function<RoutePoints(size_t, std::vector<Vertex>&)>;

// A route `route` shares points with: an earlier route `owner`, or
// itself (`owner` == `route`: it passes a point twice); (x, y) is the first
// such point in its walk.
struct SharedPoint {
  size_t route;
  int64_t x, y;
  size_t owner;
};

struct OverlapRoutes {
  int64_t grid_x, grid_y;
  RouteSource points;
  // Route k is read when walkable[k] (it has points); only its walkable
  // steps and its points inside the grid are compared (route_runs.h).
  const std::vector<bool>* walkable;
  // Where route k's points are stored as a Path, when they are exactly its
  // points (read in place, not copied); null, or a null result, reads
  // `points`.
  std::function<const Path*(size_t)> stored;
  // The most runs a band files; 0: as many as the memory budget allows.
  // Tests set it to sweep a small grid in several bands.
  int64_t band_runs = 0;
  // The routes with a step that is not walkable (route_runs.h), whose
  // steps are therefore tested as they are cut into runs; null: every
  // route's are. Routes whose steps are all walkable skip the tests.
  const std::vector<bool>* bad_steps = nullptr;
  // Called on the calling thread now and then: what is counted ("routes
  // measured" by the plan, then "bands of columns compared"), the parts
  // done and their number (optional).
  std::function<void(const char* counted, int64_t done, int64_t total)> progress = nullptr;
};

// Every pair of a route and a route it shares points with (itself
// included), in `found`: by route, then by the position of the first
// shared point in its walk, then by owner. Returns an empty string, or why the routes could not be compared
// in `memory_budget` bytes (then `found` is empty).
std::string find_shared_points(const OverlapRoutes& routes, int64_t memory_budget, int threads,
                               std::vector<SharedPoint>& found);

// Calls for_each_run_of (route_runs.h) on route k's points, read in place
// when it is stored as a Path.
template <class Row, class Column>
void for_each_run(const OverlapRoutes& routes, size_t k, std::vector<Vertex>& buffer, const SweptGrid& g, Row row,
                  Column column) {
  const bool tested = routes.bad_steps == nullptr || (*routes.bad_steps)[k];
  const Path* path = routes.stored ? routes.stored(k) : nullptr;
  if (path != nullptr) {
    if (tested) return for_each_run_of<true>(path->begin(), path->end(), g, row, column);
    return for_each_run_of<false>(path->begin(), path->end(), g, row, column);
  }
  const RoutePoints r = routes.points(k, buffer);
  if (tested) return for_each_run_of<true>(r.data, r.data + r.size(), g, row, column);
  for_each_run_of<false>(r.data, r.data + r.size(), g, row, column);
}
