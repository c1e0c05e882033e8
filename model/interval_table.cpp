// The compiled-in interval table, indexed [node_x][node_y], 0 = no entry.
#include <cstdint>

#include "model/route.h"

namespace {

const int32_t route_grid_size[1001][1001] = {};

}  // namespace

int route_table_interval(int node_x, int node_y) {
  if (node_x < 1 || node_x > 1000 || node_y < 1 || node_y > 1000) return 0;
  return route_grid_size[node_x][node_y];
}
