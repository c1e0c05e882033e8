// An interval known to let every node escape, found without a flow, so
// that the grid-size search need not start from half the longer side.
#pragma once

#include <cstdint>

// 1 for arrays one or two nodes thick (each node leaves straight through
// its nearer side of the grid, as the interval table holds for such arrays
// within its range). Otherwise the rule backend's interval for the array,
// when its solve there routes every pin from its grid point to the border:
// disjoint routes on the same grid, so the flow reaches every pin there
// too. 0 when neither gives an interval (the rule backend refuses the
// array, runs out of memory, or leaves a pin unrouted).
//
// Cost: one rule-based solve of the array (its progress lines discarded).
int64_t known_feasible_interval(int node_x, int node_y);
