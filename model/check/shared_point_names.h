// Names the grid points the sweep found covered twice (band_sweep.h): a
// pass over the routes lists every visit of them (route, walk position),
// and per point the routes visiting it give, for every route, each earlier
// route it meets there and whether it comes back to the point itself. Kept
// per pair of routes at its first point in the later route's walk.
//
// Invariant: the pairs are exactly those a point-by-point walk of every
// route finds, each with the same first point. Cost: O(S log P + V log V)
// time for S runs, P shared points visited V times, 24 bytes per visit and
// 32 per pair of routes that meet; TooManyShared (band_sweep.h) beyond
// `room` of either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry/route_runs.h"
#include "model/geometry/segment_overlap.h"

// `shared`: the shared points, sorted and distinct, numbered x * grid_y + y
// in the swept grid's coordinates. The pairs come in the order
// find_shared_points gives them.
std::vector<SharedPoint> name_shared_points(const OverlapRoutes& routes, const SweptGrid& g,
                                            const std::vector<uint64_t>& shared, size_t room);
