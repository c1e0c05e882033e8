// The most balls of a set that one board layer could escape at best: a
// maximum flow on the escape grid where only `g` pads are blocked, every
// other point (the pads of signal balls included) free for any route.
//
// Every layer's problem blocks at least the `g` pads, so no layer escapes
// more of the set than this. By max-flow/min-cut it is the fewest points
// that separate the set from the border, so it is never more than the
// free points of any ring around the set.
//
// Dinic's algorithm on the split-node unit network (an in- and an out-node
// per grid point): O(E sqrt(V)) for E arcs and V nodes, about 12 arcs and
// 150 bytes per grid point.
#pragma once

#include <cstdint>
#include <vector>

#include "model/balls/ball_map.h"

// `sources[id]` marks the signal balls of the set, by node id.
int64_t relaxed_escapes(const BallMap& map, int interval, const std::vector<uint8_t>& sources);
