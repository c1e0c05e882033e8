// An interval known to let every node escape, found without a flow, so
// that the grid-size search need not start from half the longer side.
#pragma once

#include <cstdint>
#include <functional>

// An interval at which every pin of a node_x by node_y array reaches the
// border on disjoint routes of its grid, from outside the flow solvers (the
// driver gives a rule solve's); 0 when none is known.
using IntervalBound = std::function<int64_t(int node_x, int node_y)>;

// 1 for arrays one or two nodes thick (each node leaves straight through
// its nearer side of the grid, as the interval table holds for such arrays
// within its range). Otherwise `bound`'s interval for the array, 0 without
// one: disjoint routes on the same grid, so the flow reaches every pin
// there too.
int64_t known_feasible_interval(int node_x, int node_y, const IntervalBound& bound);
