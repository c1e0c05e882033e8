/*
 * Paints what lies over the routes into one crop: node squares first, then border dots, so that a
 * dot wins where both fall on a pixel. grid_span() turns the crop's pixel edges back into grid
 * coordinates, with a margin of 2 pixels for squares and of the dot radius plus 1 for dots. Those
 * spans bound the loops, and drawn_ids() bounds the nodes taken.
 */
#include "window/node_layers.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace drawing;

namespace {

// Clamps before converting, because turning a double outside the int32_t range into an int32_t is
// undefined; a very small scale gives such quotients.
int32_t to_int32(double v) {
  const double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return int32_t(std::min(std::max(v, lo), hi));
}

}  // namespace

void grid_span(int first, int last, int reach, double scale, int offset, int32_t& lo, int32_t& hi) {
  // The extra 1 on each side makes up for truncation towards zero and for rounding in the
  // division. With first 10, last 19, reach 2, scale 3 and offset 0 the span is 1 to 8.
  lo = to_int32(std::floor(double(first - reach - offset) / scale) - 1);
  hi = to_int32(std::floor(double(last + reach - offset) / scale) + 1);
}

int64_t drawn_ids(const Route& route) {
  const int64_t nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  return std::min(nx * ny, int64_t(route.paths.size()));
}

void draw_node_layers(const Route& route, const PixelScale& s, CropPainter& painter) {
  if (route.grid_x < 1 || route.grid_y < 1) return;
  const cv::Rect& view = painter.crop();
  const int right = view.x + view.width - 1, bottom = view.y + view.height - 1;
  struct { int32_t x0, y0, x1, y1; } area;
  grid_span(view.x, right, 2, s.sx, s.ox, area.x0, area.x1);
  grid_span(view.y, bottom, 2, s.sy, s.oy, area.y0, area.y1);
  // Nodes, over the routes, in node-id order.
  const int64_t ids = drawn_ids(route);
  if (ids > 0) {
    const int pitch_x = route.grid_x / (route.node_x + 1), pitch_y = route.grid_y / (route.node_y + 1);
    auto node_range = [](int pitch, int count, int32_t lo, int32_t hi, int& first, int& last) {
      first = 0;
      last = count - 1;
      if (pitch <= 0) return;  // every node on the grid's first line
      // Runs from two indices below lo / pitch to one above hi / pitch, cut to the nodes there
      // are: pitch 5, lo 12 and hi 23 give 0 to 5.
      first = std::max<int64_t>(0, int64_t(lo) / pitch - 2);
      last = int(std::min<int64_t>(count - 1, int64_t(hi) / pitch + 1));
    };
    int i0, i1, j0, j1;
    node_range(pitch_x, route.node_x, area.x0, area.x1, i0, i1);
    node_range(pitch_y, route.node_y, area.y0, area.y1, j0, j1);
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j) {
        // With i outside and j inside, ids rise through both loops, so later squares cover earlier
        // ones whatever the crop.
        const int64_t node = int64_t(i) * route.node_y + j;
        // The last columns can hold nodes without a path: of 5 x 4 nodes with 19 paths, i = 4, j =
        // 3 is node 19 and is skipped.
        if (node >= ids) continue;
        const cv::Scalar* colour = node_colour(route, node);
        if (!colour) continue;
        cv::Point from, to;
        node_square(route, s, i, j, from, to);
        painter.set_colour(*colour);
        painter.box(from, to);
      }
  }

  // Border dots, over both. All have one colour, so their order is free:
  // only those within a radius of the view are drawn.
  const int radius = s.dot_radius();
  painter.set_colour(kBorderDot);
  // The loops below run from 1 to the grid size less 2, so of the corners only this one gets a
  // dot.
  painter.circle(s.clamped(0, 0), radius);
  int32_t x0, x1, y0, y1;
  grid_span(view.x, right, radius + 1, s.sx, s.ox, x0, x1);
  grid_span(view.y, bottom, radius + 1, s.sy, s.oy, y0, y1);
  for (int border_y : {0, route.grid_y - 1}) {
    const int row = s.clamped(0, border_y).y;
    // All dots of a border line share one pixel row, so one test drops the whole line.
    if (row + radius < view.y || row - radius > bottom) continue;
    for_each_pixel_step(std::max(1, x0), std::min(route.grid_x - 2, x1), s.sx,
                        [&](int x) { painter.circle(s.clamped(x, border_y), radius); });
  }
  for (int border_x : {0, route.grid_x - 1}) {
    const int column = s.clamped(border_x, 0).x;
    if (column + radius < view.x || column - radius > right) continue;
    for_each_pixel_step(std::max(1, y0), std::min(route.grid_y - 2, y1), s.sy,
                        [&](int y) { painter.circle(s.clamped(border_x, y), radius); });
  }
}
