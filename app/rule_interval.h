// The rule solver's interval for an array, as the flow solvers' interval
// search takes it for its upper end (flow/interval_bound.h).
#pragma once

#include <cstdint>

// The rule backend's interval for the array when its solve there routes
// every pin from its grid point to the border; 0 when it refuses the
// array, runs out of memory, or leaves a pin unrouted.
//
// Cost: one rule-based solve of the array (its progress lines discarded).
int64_t rule_solve_interval(int node_x, int node_y);
