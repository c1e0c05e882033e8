/*
 * Answers thin arrays without consulting the bound.
 */
#include "flow/interval_bound.h"

int64_t known_feasible_interval(int node_x, int node_y, const IntervalBound& bound) {
  // Goes first because zero would also pass the next test.
  if (node_x < 1 || node_y < 1) return 0;
  if (node_x <= 2 || node_y <= 2) return 1;
  return bound ? bound(node_x, node_y) : 0;
}
