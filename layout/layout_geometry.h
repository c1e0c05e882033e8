// Where a layout puts a solution's grid points, and how large it draws its
// routes, pins, vias and labels, in database units of 1 nm.
//
// A plain array: one grid unit is 1 um, 1000 database units, the y axis
// the route file's (layout_content.h).
//
// A ball map is a package seen from above, as its vendor draws it: row A at
// the top, so the y axis is turned over (y = the top border's height less
// the route file's y) and ball A1 lies at the top left in layout tools.
//   - Without a pitch a grid unit is still 1 um.
//   - With a pitch P and interval k, ball centres lie exactly at multiples
//     of P, and any other grid point g at the nanometre nearest g P / k.
//   - With a pad D, a track width W and a space S as well, and no more
//     tracks in a gap (k - 1) than fit (T = floor((P - D - S) / (W + S))),
//     the tracks of the gap after a ball at c lie at c + D/2 + S + W/2 +
//     m (W + S), m = 0 .. k - 2: each at its least legal distance from the
//     ball before, and so (k - 1 <= T) clear of the ball after. The margin
//     before the first ball has no ball before it: its tracks are measured
//     back from the first ball instead.
// Either way each axis is one monotone map of the grid coordinates, so
// every route keeps its shape: corners stay corners, and no two points
// change order. Points off the grid (a loaded route) continue the border
// gaps' spacing outwards.
//
// Cost: one table entry per grid coordinate of each axis (a map only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry/route.h"

namespace layout {

// One axis: grid coordinates to database units.
class AxisMap {
 public:
  // g * per_unit.
  explicit AxisMap(int64_t per_unit);
  // The table of the grid coordinates 0 .. table.size() - 1 (at least one);
  // points beyond
  // follow `outer_num / outer_den` units a grid unit, rounded; `flip` turns
  // the axis over at the last entry.
  AxisMap(std::vector<int64_t> table, int64_t outer_num, int64_t outer_den, bool flip);
  // Inline for a plain array's axis: the layouts of the largest arrays
  // map hundreds of millions of points.
  int64_t operator()(int64_t g) const { return table_.empty() ? g * per_unit_ : from_table(g); }

 private:
  int64_t from_table(int64_t g) const;
  int64_t unflipped(int64_t g) const;
  int64_t per_unit_ = 0;
  std::vector<int64_t> table_;
  int64_t outer_num_ = 0, outer_den_ = 1;
  bool flip_ = false;
};

struct Geometry {
  bool map = false;         // a ball map: its balls' kinds, names and rules
  bool real_units = false;  // the map's pitch
  AxisMap x{0}, y{0};
  int64_t route_width = 0;
  int64_t pin_half_side = 0;  // square pins where pad_diameter is 0
  int64_t pad_diameter = 0;   // round pads of the map's pad
  int64_t via_half_side = 0;  // square vias where via_diameter is 0
  int64_t via_diameter = 0;
  int64_t text_height = 0;  // the ball names'
  int board_layers = 0;     // 0: one layer, drawn as a plain array's
  // The outline's corners: grid (0, 0) and (grid_x - 1, grid_y - 1).
  int64_t outline_x0 = 0, outline_y0 = 0, outline_x1 = 0, outline_y1 = 0;
};

// The geometry of `route`'s layout.
Geometry geometry_of(const Route& route);

// Whether the map gives a pitch, a pad, a track width and a space.
bool has_track_rules(const BallMap& map);
// The tracks those rules leave between two balls one pitch apart,
// T = floor((pitch - pad - space) / (track + space)); negative where the
// pads leave no room even for the space.
int64_t tracks_allowed(const BallMap& map);

// The line saying that the route's interval puts more tracks between two
// balls than the map's pad, track and space allow; empty where they fit or
// the map gives no such rules.
std::string track_rule_problem(const Route& route);

// "0.8 mm" for 800000 nm: millimetres, as few decimals as exact.
std::string millimetres(int64_t nm);

}  // namespace layout
