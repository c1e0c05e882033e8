// How much memory the escape network of a grid takes, and the guard that
// refuses a model before any of it is allocated.
#pragma once

#include <cstdint>
#include <string>

#include "model/util/available_memory.h"

struct FlowModelSize {
  int64_t grid_points = 0;
  int64_t graph_nodes = 0;  // 2G + 4
  int64_t arcs = 0;         // placeholders included
  int64_t bytes = 0;        // peak of the solve's grid network, scratch included
  int64_t arc_store_bytes = 0;  // the arc store of the same model (build_model)
};

// Sizes are exact for the arc order of build_model; 64-bit throughout so
// that grids far beyond int range are measured, not overflowed.
FlowModelSize flow_model_size(int64_t grid_x, int64_t grid_y, int64_t nodes);

// Throws RouteError, naming the grid size and the memory needed, when the
// grid network that the solve and the probes hold cannot be built: its
// graph node ids overflow 32 bits or its bytes exceed `budget`.
void check_flow_model_fits(int64_t grid_x, int64_t grid_y, int64_t nodes, int64_t budget);
// The same for the arc store of the model (build_model(), and decircle(),
// which takes a solve's flow over into it): its arc indices must fit in 32
// bits as well, and its bytes are the arc store's.
void check_arc_store_fits(int64_t grid_x, int64_t grid_y, int64_t nodes, int64_t budget);

