/*
 * Works out where grid points and shapes lie in database units. geometry_of derives the interval
 * from the route, fills one table per axis for a map, and sets the sizes; afterwards each AxisMap
 * answers lookups from its own table. The legal track spacing and the line about too many tracks
 * both rest on tracks_allowed, so they agree on what fits.
 */
#include "layout/layout_geometry.h"

#include <algorithm>
#include <cmath>

#include "layout/layout_content.h"

namespace layout {

namespace {

// C++ division cuts towards zero, so a negative inexact quotient is lowered by one: -7 / 2 gives
// -4, not -3.
int64_t floor_div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// a / b to the nearest whole number, halves up; b > 0.
int64_t nearest(int64_t a, int64_t b) { return floor_div(2 * a + b, 2 * b); }

int64_t at_least_one(int64_t v) { return std::max<int64_t>(v, 1); }

// The interval of the route's grid, 0 where it has none.
int interval_of(const Route& route) {
  // Inverts grid_x = k * (node_x + 1) + 1: 10 points and 2 nodes give 9 / 3 = 3. A grid too small
  // for its nodes gives 0, which callers treat as no interval.
  if (route.node_x < 1 || route.grid_x < 1) return 0;
  return (route.grid_x - 1) / (route.node_x + 1);
}

// One axis of a map at interval k: `nodes` balls, the grid's `points`
// coordinates. `legal` places the tracks of each gap by the map's rules.
std::vector<int64_t> axis_table(int64_t points, int64_t k, int64_t pitch, const BallMap& map, bool legal) {
  std::vector<int64_t> table(size_t(std::max<int64_t>(points, 0)));
  const int64_t step = map.track_nm + map.space_nm;
  // From a ball's centre to the centre of the first track beside it, up to
  // the nanometre away from the ball.
  const int64_t first = (map.pad_nm + map.track_nm + 1) / 2 + map.space_nm;
  for (int64_t g = 0; g < points; ++g) {
    // Needs k of at least 1. t == 0 is a ball or the border; other t are tracks. With k 3, pitch
    // 1000000, first 350000 and step 200000, g = 4 is gap 1, t 1, at 1350000, while g = 1 in the
    // margin lies at 1000000 - 350000 - 200000 = 450000.
    const int64_t gap = g / k, t = g % k;
    int64_t v;
    if (t == 0)
      v = gap * pitch;
    else if (!legal)
      v = nearest(g * pitch, k);
    else if (gap == 0)  // the margin before the first ball
      v = pitch - first - (k - 1 - t) * step;
    else
      v = gap * pitch + first + (t - 1) * step;
    table[size_t(g)] = v;
  }
  return table;
}

}  // namespace

AxisMap::AxisMap(int64_t per_unit) : per_unit_(per_unit) {}

AxisMap::AxisMap(std::vector<int64_t> table, int64_t outer_num, int64_t outer_den, bool flip)
    : table_(std::move(table)), outer_num_(outer_num), outer_den_(std::max<int64_t>(outer_den, 1)), flip_(flip) {}

int64_t AxisMap::unflipped(int64_t g) const {
  if (table_.empty()) return g * per_unit_;
  // Rounds the distance and then negates it, so halves go away from the grid. It counts from 0,
  // which relies on the table's first entry being 0.
  if (g < 0) return -nearest(-g * outer_num_, outer_den_);
  const int64_t last = int64_t(table_.size()) - 1;
  if (g > last) return table_.back() + nearest((g - last) * outer_num_, outer_den_);
  return table_[size_t(g)];
}

// Points beyond the table turn over too, so the order stays strictly reversed across the border.
int64_t AxisMap::from_table(int64_t g) const { return flip_ ? table_.back() - unflipped(g) : unflipped(g); }

bool has_track_rules(const BallMap& map) {
  return map.pitch_nm > 0 && map.pad_nm > 0 && map.track_nm > 0 && map.space_nm > 0;
}

int64_t tracks_allowed(const BallMap& map) {
  // The divisor must be positive, so callers test has_track_rules first. (1000000 - 400000 -
  // 100000) / 200000 = 2.5 allows 2 tracks.
  return floor_div(map.pitch_nm - map.pad_nm - map.space_nm, map.track_nm + map.space_nm);
}

std::string millimetres(int64_t nm) {
  std::string out = nm < 0 ? "-" : "";
  const int64_t v = nm < 0 ? -nm : nm;
  out += std::to_string(v / 1000000);
  // Adding 1000000 and dropping the leading 1 keeps the zeros in front: 89001 becomes 1089001,
  // then "089001".
  std::string fraction = std::to_string(1000000 + v % 1000000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += "." + fraction;
  return out + " mm";
}

std::string track_rule_problem(const Route& route) {
  const BallMap* map = route.ball_map.get();
  const int k = interval_of(route);
  if (!map || !has_track_rules(*map) || k < 1) return std::string();
  const int64_t allowed = tracks_allowed(*map), tracks = k - 1;
  if (tracks <= allowed) return std::string();
  auto count = [](int64_t n) { return n == 1 ? std::string("1 track") : std::to_string(n) + " tracks"; };
  return "interval " + std::to_string(k) + " puts " + count(tracks) + " between neighbouring balls, but pitch " +
         millimetres(map->pitch_nm) + ", pad " + millimetres(map->pad_nm) + ", track " +
         millimetres(map->track_nm) + " and space " + millimetres(map->space_nm) + " allow " +
         (allowed > 0 ? std::to_string(allowed) : std::string("none")) +
         ": one layer needs a finer board than these rules give";
}

Geometry geometry_of(const Route& route) {
  Geometry g;
  // The highest layer any route uses; it stays 0 when path_layers is empty.
  for (uint8_t layer : route.path_layers) g.board_layers = std::max<int>(g.board_layers, layer);
  const BallMap* map = route.ball_map.get();
  const int k = interval_of(route);
  const int64_t last_x = int64_t(route.grid_x) - 1, last_y = int64_t(route.grid_y) - 1;
  // A map without a usable interval also lands here, and its y axis is then not turned over.
  if (!map || k < 1) {
    g.x = g.y = AxisMap(kUnitsPerGrid);
    g.route_width = kRouteWidth;
    g.pin_half_side = kPinHalfSide;
    g.via_half_side = kPinHalfSide / 2;
    g.text_height = kUnitsPerGrid / 4;
    g.map = map != nullptr;
  } else {
    g.map = true;
    g.real_units = map->pitch_nm > 0;
    // Without a pitch, k * 1000 makes each grid unit exactly 1000 again.
    const int64_t pitch = g.real_units ? map->pitch_nm : k * kUnitsPerGrid;
    const bool legal = g.real_units && has_track_rules(*map) && k - 1 <= tracks_allowed(*map);
    g.x = AxisMap(axis_table(last_x + 1, k, pitch, *map, legal), pitch, k, false);
    g.y = AxisMap(axis_table(last_y + 1, k, pitch, *map, legal), pitch, k, true);
    // Sizes that follow the grid unit, as in a plain array's layout.
    const double unit = double(pitch) / k;
    // Keeps a very small pitch from rounding a size down to 0.
    auto of_unit = [unit](double f) { return at_least_one(int64_t(std::llround(unit * f))); };
    g.route_width = g.real_units && map->track_nm > 0 ? map->track_nm : of_unit(0.5);
    g.pin_half_side = of_unit(0.2);
    g.pad_diameter = g.real_units ? map->pad_nm : 0;
    g.via_half_side = of_unit(0.1);
    // Becomes 0 without a pad, which selects the square vias.
    g.via_diameter = g.pad_diameter / 2;
    g.text_height = at_least_one(pitch / 4);
  }
  // Read last, since the corners go through the finished axes. On a turned-over axis outline_y0 is
  // the larger y.
  g.outline_x0 = g.x(0);
  g.outline_x1 = g.x(last_x);
  g.outline_y0 = g.y(0);
  g.outline_y1 = g.y(last_y);
  return g;
}

}  // namespace layout
