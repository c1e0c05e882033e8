// The compiled-in interval table, indexed [node_x][node_y], 0 = no entry.
// Its initializer is generated at build time from model/interval_table.txt.
#include <cstdint>

#include "model/geometry/route.h"

namespace {

const int32_t route_grid_size[1001][1001] = {
#include "interval_table_data.inc"
};

}  // namespace

int route_table_interval(int node_x, int node_y) {
  if (node_x < 1 || node_x > 1000 || node_y < 1 || node_y > 1000) return 0;
  return route_grid_size[node_x][node_y];
}
