// The sizes a map may have: node ids (i * node_y + j) are ints, the grid at
// the smallest interval must stay in the coordinate range, and the map with
// a route per position must fit in the memory the run may take.
#pragma once

#include <cstdint>
#include <string>

// Why a map of nx by ny positions cannot be held, or an empty string.
std::string map_size_problem(int64_t nx, int64_t ny, bool with_names, int64_t memory_budget);
