#include "flow/interval_floor.h"

int64_t interval_floor(int64_t node_x, int64_t node_y) {
  if (node_x < 1 || node_y < 1) return 0;
  if (node_x == 1 || node_y == 1) return 1;
  // Products up to about 2^62 for int counts: no overflow.
  const int64_t nodes = node_x * node_y;
  const int64_t per_interval = 2 * (node_x + node_y - 2);  // ring points per unit of k
  return (nodes + per_interval - 1) / per_interval;
}
