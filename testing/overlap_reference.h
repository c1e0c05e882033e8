// Point-by-point references for the shared-point check, for tests and
// benchmarks only: they walk every grid point every route covers (the
// same walk as route_runs.h), so they are slow and their memory grows with
// the points, but they are simple enough to trust. The segment sweep
// (segment_overlap.h) is tested against them.
//
// `bitmap`: a bit per grid point marks the points taken so far; the routes
// a taken point lies on are then found from each route's own points.
// `list`: every visit (point, walk position) in one list, sorted.
// Both give the pairs find_shared_points gives, in its order.
#pragma once

#include <cstdint>

#include "model/check/solution_check.h"

enum class PointByPoint { bitmap, list };

// The most grid points the references walk (a second or so); beyond, they
// refuse like one whose memory does not suffice.
constexpr int64_t kMaxCheckedPoints = int64_t(1) << 28;

// The bytes the bitmap reference needs for a grid.
int64_t bitmap_bytes(int64_t grid_x, int64_t grid_y);

// A finder for check_solution that walks point by point.
SharedPointFinder point_by_point(PointByPoint method);
