#include "layout/layout_geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/layout_content.h"
#include "testing/test_routes.h"

namespace {

using namespace layout;

// A map of nx by ny signal balls at interval k, with rules in nm.
FixedRoute map_route(int nx, int ny, int k, int64_t pitch, int64_t pad = 0, int64_t track = 0, int64_t space = 0) {
  FixedRoute r;
  r.set_node(nx, ny);
  r.grid_x = k * (nx + 1) + 1;
  r.grid_y = k * (ny + 1) + 1;
  auto map = std::make_shared<BallMap>();
  map->node_x = nx;
  map->node_y = ny;
  map->kinds.assign(size_t(nx) * size_t(ny), BallKind::kSignal);
  map->pitch_nm = pitch;
  map->pad_nm = pad;
  map->track_nm = track;
  map->space_nm = space;
  r.ball_map = map;
  return r;
}

std::vector<int64_t> x_axis(const Geometry& g, int from, int to) {
  std::vector<int64_t> out;
  for (int v = from; v <= to; ++v) out.push_back(g.x(v));
  return out;
}

TEST(LayoutGeometryTest, AxesOfPlainArraysAndMaps) {
  struct Case {
    const char* what;
    FixedRoute route;
    std::vector<int64_t> x;  // x(-1) .. x(grid_x)
  };
  const std::vector<Case> cases = {
      // A grid unit of 1 um, 1000 database units, as always.
      {"plain", worked_example_route(), {-1000, 0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}},
      {"map without pitch", map_route(2, 2, 2, 0), {-1000, 0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}},
      // Balls at multiples of 0.8 mm; other points at their nearest nm.
      {"pitch", map_route(2, 1, 3, 800000),
       {-266667, 0, 266667, 533333, 800000, 1066667, 1333333, 1600000, 1866667, 2133333, 2400000, 2666667}},
      // Pad 0.4 mm, track and space 0.1 mm: tracks 0.35 mm from the ball
      // before, 0.2 mm apart; the margin's measured back from the first ball.
      {"rules", map_route(2, 1, 3, 1000000, 400000, 100000, 100000),
       {-333333, 0, 450000, 650000, 1000000, 1350000, 1550000, 2000000, 2350000, 2550000, 3000000, 3333333}},
      // An odd pad plus track: the half nm away from the ball.
      {"odd", map_route(1, 1, 2, 1000000, 400001, 100000, 100000), {-500000, 0, 649999, 1000000, 1350001, 2000000, 2500000}},
      // Too many tracks for the rules: each at its nearest nm instead.
      {"tight", map_route(1, 1, 4, 1000000, 400000, 100000, 100000),
       {-250000, 0, 250000, 500000, 750000, 1000000, 1250000, 1500000, 1750000, 2000000, 2250000}},
  };
  for (const Case& c : cases) {
    const Geometry g = geometry_of(c.route);
    EXPECT_EQ(x_axis(g, -1, c.route.grid_x), c.x) << c.what;
  }
}

TEST(LayoutGeometryTest, MapsAreTopViewsWithSizesOfTheirRules) {
  const FixedRoute r = map_route(3, 2, 3, 1000000, 400000, 100000, 100000);
  const Geometry g = geometry_of(r);
  // Row A (y index 0) at the top: y turned over, balls a pitch apart.
  EXPECT_EQ(g.y(3), 2000000);
  EXPECT_EQ(g.y(6), 1000000);
  EXPECT_EQ(g.y(0), 3000000);
  EXPECT_EQ(g.y(9), 0);
  EXPECT_EQ(g.y(4), 1650000);  // 1 mm + 0.65 mm: the track after row B, seen from above
  EXPECT_EQ(g.route_width, 100000);
  EXPECT_EQ(g.pad_diameter, 400000);
  EXPECT_EQ(g.via_diameter, 200000);
  EXPECT_EQ(g.text_height, 250000);
  EXPECT_EQ(g.outline_x1, 4000000);
  // Without track and pad: half a grid unit, squares of 0.4 units.
  const Geometry plain_sizes = geometry_of(map_route(3, 2, 4, 800000));
  EXPECT_EQ(plain_sizes.route_width, 100000);
  EXPECT_EQ(plain_sizes.pin_half_side, 40000);
  EXPECT_EQ(plain_sizes.pad_diameter, 0);
}

TEST(LayoutGeometryTest, EveryAxisKeepsTheOrderOfItsPoints) {
  for (int k = 1; k <= 6; ++k)
    for (int64_t pad : {0, 300000, 450001}) {
      const FixedRoute r = map_route(4, 3, k, 1000000, pad, pad ? 100000 : 0, pad ? 90000 : 0);
      const Geometry g = geometry_of(r);
      for (int v = -3; v < r.grid_x + 3; ++v) EXPECT_LT(g.x(v), g.x(v + 1)) << k << " " << pad << " " << v;
      for (int v = -3; v < r.grid_y + 3; ++v) EXPECT_GT(g.y(v), g.y(v + 1)) << k << " " << pad << " " << v;
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(g.x(k * i), 1000000 * i);
    }
}

TEST(LayoutGeometryTest, TheLineOfTooManyTracks) {
  struct Case {
    int k;
    int64_t pitch, pad, track, space;
    std::string line;
  };
  const Case cases[] = {
      {3, 1000000, 400000, 100000, 100000, ""},  // 2 tracks, 2 fit
      {4, 1000000, 400000, 100000, 100000,
       "interval 4 puts 3 tracks between neighbouring balls, but pitch 1 mm, pad 0.4 mm, track 0.1 mm and space "
       "0.1 mm allow 2: one layer needs a finer board than these rules give"},
      {2, 800000, 500000, 100000, 200000,
       "interval 2 puts 1 track between neighbouring balls, but pitch 0.8 mm, pad 0.5 mm, track 0.1 mm and space "
       "0.2 mm allow none: one layer needs a finer board than these rules give"},
      {9, 800000, 0, 100000, 100000, ""},  // no pad: no rule to break
      {9, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(track_rule_problem(map_route(3, 3, c.k, c.pitch, c.pad, c.track, c.space)), c.line) << c.k;
  EXPECT_EQ(track_rule_problem(worked_example_route()), "");
}

TEST(LayoutGeometryTest, LayersOfPlainMapAndLayeredLayouts) {
  auto names = [](const std::vector<Layer>& layers) {
    std::string s;
    for (const Layer& l : layers) s += l.name + " " + std::to_string(l.layer) + "/" + std::to_string(l.datatype) + ",";
    return s;
  };
  EXPECT_EQ(names(layers_of(worked_example_route(), 0)),
            "ROUTES_SIDE 1/0,ROUTES_EDGE 1/1,PINS 2/0,PINS_UNROUTED 2/1,OUTLINE 3/0,");
  const FixedRoute m = map_route(2, 2, 2, 0);
  EXPECT_EQ(names(layers_of(m, 0)),
            "ROUTES_SIDE 1/0,ROUTES_EDGE 1/1,PINS 2/0,PINS_UNROUTED 2/1,PINS_NO_ROUTE 2/2,OUTLINE 3/0,BALL_NAMES 4/0,");
  EXPECT_EQ(names(layers_of(m, 3)),
            "PINS 2/0,PINS_UNROUTED 2/1,PINS_NO_ROUTE 2/2,OUTLINE 3/0,BALL_NAMES 4/0,VIAS 10/0,L1_ROUTES 11/0,"
            "L2_ROUTES 12/0,L3_ROUTES 13/0,");
}

TEST(LayoutGeometryTest, Millimetres) {
  EXPECT_EQ(millimetres(800000), "0.8 mm");
  EXPECT_EQ(millimetres(1000000), "1 mm");
  EXPECT_EQ(millimetres(89001), "0.089001 mm");
  EXPECT_EQ(millimetres(12500000), "12.5 mm");
}

}  // namespace
