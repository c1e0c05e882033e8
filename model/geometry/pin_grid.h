// Where the pins of an array sit and what counts as the border of its
// grid: the one place both checks of a solution take these rules from (the
// quick count after a solve and the full check of a loaded solution).
//
// Node (i, j), counted from 0, has id i * node_y + j and sits at grid point
// (step_x * (i + 1), step_y * (j + 1)), the step being grid / (nodes + 1)
// in each direction (the interval, as Route::_node2grid derives it). The
// border is every grid point in the first or last column or row. All in 64
// bits, so that any counts and coordinates a file can give compare exactly.
#pragma once

#include <cstdint>

#include "model/geometry/path.h"
#include "model/geometry/route.h"

struct PinGrid {
  int64_t grid_x, grid_y, node_x, node_y, step_x, step_y;

  explicit PinGrid(const Route& r)
      : grid_x(r.grid_x),
        grid_y(r.grid_y),
        node_x(r.node_x),
        node_y(r.node_y),
        step_x(r.node_x >= 0 ? r.grid_x / (int64_t(r.node_x) + 1) : 0),
        step_y(r.node_y >= 0 ? r.grid_y / (int64_t(r.node_y) + 1) : 0) {}

  int64_t pins() const { return node_x > 0 && node_y > 0 ? node_x * node_y : 0; }
  // The grid point of the pin with node id `id`.
  int64_t pin_x(int64_t id) const { return step_x * (id / node_y + 1); }
  int64_t pin_y(int64_t id) const { return step_y * (id % node_y + 1); }
  bool is_pin(int64_t id, const Vertex& v) const { return v.x == pin_x(id) && v.y == pin_y(id); }
  // The same for node (i, j), without dividing (for walks over every pin).
  bool is_pin(int64_t i, int64_t j, const Vertex& v) const {
    return v.x == step_x * (i + 1) && v.y == step_y * (j + 1);
  }
  bool inside(const Vertex& v) const { return v.x >= 0 && v.y >= 0 && v.x < grid_x && v.y < grid_y; }
  bool on_border(const Vertex& v) const {
    return v.x == 0 || v.y == 0 || v.x == grid_x - 1 || v.y == grid_y - 1;
  }

  // Whether coordinate v is that of a pin column (step k, n nodes).
  static bool on_lattice(int64_t v, int64_t k, int64_t n) { return v > 0 && v % k == 0 && v / k <= n; }
  // The same for a coordinate of a path: 32-bit division is the cheaper
  // one, and the count after a solve runs this for nearly every segment.
  static bool on_lattice(int32_t v, int64_t k, int64_t n) {
    return v > 0 && v % int32_t(k) == 0 && v / int32_t(k) <= n;
  }
  bool pin_column(int64_t x) const { return on_lattice(x, step_x, node_x); }
  bool pin_row(int64_t y) const { return on_lattice(y, step_y, node_y); }
  bool pin_column(int32_t x) const { return on_lattice(x, step_x, node_x); }
  bool pin_row(int32_t y) const { return on_lattice(y, step_y, node_y); }
  // The id of the pin at (x, y), which must be a pin column and row.
  int64_t pin_id(int64_t x, int64_t y) const { return (x / step_x - 1) * node_y + (y / step_y - 1); }
};
