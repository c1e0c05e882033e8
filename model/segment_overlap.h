// Grid points covered twice, found from the routes' segments rather than
// point by point, so that solutions covering tens of billions of grid
// points are checked in seconds and bounded memory.
//
// Each route is cut into runs that cover disjoint sets of its grid points,
// in walk order: its first point, then each segment without its first point
// (the joint belongs to the segment before). A run along x is a range of
// one row; a run along y a range of one column; a 45-degree segment gives
// one single-point run per unit step (no solver makes them; files that hold
// them hold few). Two runs meet only where: rows meet rows in their own
// row, columns columns in their own column, and a column meets a row
// where it crosses it. So a sweep over the columns finds every shared
// point: at column x the rows whose run covers x are kept in a bitset (with
// each row's farthest end, bits dropped lazily once passed); a run starting
// in a covered row overlaps it, a column run overlaps the set rows in its
// range, and column runs of one column are compared sorted by their start.
//
// Memory stays bounded by sweeping bands of columns: a counting pass over
// the routes sizes the bands (and notes each route's first and last
// column), then each band is a pass over the routes reaching it that files
// every run under its first column in the band (a counting sort: no
// comparison sort), and is swept. Bands are taken by usable threads side
// by side.
//
// When points are shared, a second pass over the routes lists every visit
// of them (route, walk position) and names, per route, its first point
// that an earlier route or the route itself earlier covers, and the first
// route covering that point: the same lines as a point-by-point walk.
//
// Invariants: runs are disjoint within a route and cover each of its points
// exactly once; a point is shared iff two runs cover it.
// Cost: O(S + B * S + C) time for S runs, B bands and C columns (a route
// is read only by the bands its columns reach), plus the
// bitset words a column run spans (its length / 64 + 2); about 8 bytes per
// run of a band and 13 bytes per row or column; the second pass adds
// O(S log P + V log V) for P shared points visited V times, and 24 bytes
// per visit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/path.h"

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

// Route `route`'s first point (in walk order) that an earlier route, or the
// route itself earlier, already covers; `owner` is the first route covering
// it (`route` itself when no earlier one does).
struct SharedPoint {
  size_t route;
  int64_t x, y;
  size_t owner;
};

struct OverlapRoutes {
  int64_t grid_x, grid_y;
  RouteSource points;
  // Route k is read when walkable[k]: its steps are straight or at 45
  // degrees and its points inside the grid.
  const std::vector<bool>* walkable;
  // Where route k's points are stored as a Path, when they are exactly its
  // points (read in place, not copied); null, or a null result, reads
  // `points`.
  std::function<const Path*(size_t)> stored;
  // The most runs a band files; 0: as many as the memory budget allows.
  // Tests set it to sweep a small grid in several bands.
  int64_t band_runs = 0;
};

// The first shared point of every route that has one, in route order, in
// `found`. Returns an empty string, or why the routes could not be compared
// in `memory_budget` bytes (then `found` is empty).
std::string find_shared_points(const OverlapRoutes& routes, int64_t memory_budget, int threads,
                               std::vector<SharedPoint>& found);
