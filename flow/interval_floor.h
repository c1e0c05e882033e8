// An interval below which not every node can escape, found by counting:
// the grid-size search can never settle below it, so the model at this
// interval is the smallest one a search could still end on.
#pragma once

#include <cstdint>

// At interval k every node sits at least k points inside the border, so
// each route crosses the ring of grid points at distance exactly k from
// the border: a rectangle of (k(node_x - 1) + 1) x (k(node_y - 1) + 1)
// points. Routes share no point, so node_x * node_y of them need that many
// ring points: 2k(node_x - 1) + 2k(node_y - 1) when both counts are at
// least 2, which gives k >= node_x * node_y / (2(node_x + node_y - 2)).
// Arrays one node thick leave straight out: 1. (Rings further in give
// weaker bounds: the node count inside shrinks faster than the ring.)
//
// Returns 0 for counts below 1. O(1), 64-bit throughout.
int64_t interval_floor(int64_t node_x, int64_t node_y);
