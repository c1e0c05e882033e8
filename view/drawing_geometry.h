// Where the picture of a solution puts things: grid positions to pixels,
// line thickness, dot radius, the colours, and which border dots are drawn.
// The raster picture and the vector picture both take their geometry from
// here, so that the two lie exactly over each other.
#pragma once

#include <algorithm>
#include <cstdint>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"

namespace drawing {

// Colours as (blue, green, red), the image library's channel order.
const cv::Scalar kWhite(255, 255, 255);
const cv::Scalar kSideRoute(250, 250, 0);  // ends on the left or right border
const cv::Scalar kRoute(0, 250, 0);
const cv::Scalar kRoutedNode(200, 75, 75);
const cv::Scalar kUnroutedNode(200, 0, 0);
const cv::Scalar kBorderDot(200, 0, 0);
// A ball map's balls that need no route (power, ground, no-connect): grey.
const cv::Scalar kNoRouteBall(128, 128, 128);
// In the picture of one board layer: a ball whose route lies on a layer
// below, its via passing through this one: black.
const cv::Scalar kViaBall(0, 0, 0);

// Route colours by index: a single layer's two classes, then the board
// layers of a map routed layer by layer, the top first: green, orange,
// magenta, cyan, brown and olive, and round again. None is white.
const cv::Scalar kRouteColours[] = {kRoute,          kSideRoute,          cv::Scalar(0, 250, 0),
                                    cv::Scalar(0, 140, 255), cv::Scalar(200, 0, 200), cv::Scalar(250, 250, 0),
                                    cv::Scalar(45, 82, 160),  cv::Scalar(0, 160, 160)};
const int kBoardColourBase = 2;
const int kBoardColours = 6;

// Maps grid positions (possibly fractional) to pixels: each grid point
// stands in the centre of a cell of sx by sy pixels.
struct PixelScale {
  double sx, sy;
  int ox, oy;
  int width, height;

  static PixelScale of(int width, int height, int grid_x, int grid_y) {
    PixelScale s;
    s.sx = double(width) / grid_x;
    s.sy = double(height) / grid_y;
    s.ox = int(0.5 * s.sx);
    s.oy = int(0.5 * s.sy);
    s.width = width;
    s.height = height;
    return s;
  }
  // Only the cell width decides.
  int line_thickness() const { return sx >= 3.0 ? 2 : 1; }
  int dot_radius() const { return int(std::min(sx, sy) * 0.2); }

  cv::Point pixel(double x, double y) const {
    return cv::Point(truncate(x * sx) + ox, truncate(y * sy) + oy);
  }
  // Truncates toward zero; positions of a hand-made route far outside the
  // grid saturate instead of overflowing the pixel type.
  static int truncate(double v) {
    const double limit = 1 << 29;
    return int(std::min(std::max(v, -limit), limit));
  }
  // Squares and dots are kept on the canvas; the upper limit is the size
  // itself, as the picture format has always had it.
  cv::Point clamped(double x, double y) const {
    cv::Point p = pixel(x, y);
    p.x = std::min(std::max(p.x, 0), width);
    p.y = std::min(std::max(p.y, 0), height);
    return p;
  }
};

// Calls dot(v) for the v in [first, last] at which truncate(v * scale)
// changes: the values skipped would draw the very same dot again. A grid
// of millions of points per side thus costs one dot per pixel, not one per
// point, and every pixel comes out as if each point had been drawn.
template <class Dot>
void for_each_pixel_step(int first, int last, double scale, Dot dot) {
  auto pixel_of = [scale](int64_t v) { return PixelScale::truncate(double(v) * scale); };
  for (int64_t v = first; v <= last;) {
    dot(int(v));
    int p = pixel_of(v);
    int64_t next = v + 1;
    if (scale < 1.0) {
      next = std::max<int64_t>(v + 1, int64_t(double(p + 1) / scale) - 1);
      while (next > v + 1 && pixel_of(next - 1) > p) --next;
      while (next <= last && pixel_of(next) <= p) ++next;
    }
    v = next;
  }
}

// The border dots in drawing order, as clamped pixels: (0, 0), then the
// top and bottom rows pairwise, then the left and right columns pairwise.
// Three corners get none.
template <class Dot>
void for_each_border_dot(const PixelScale& s, int grid_x, int grid_y, Dot dot) {
  dot(s.clamped(0, 0));
  for_each_pixel_step(1, grid_x - 2, s.sx, [&](int x) {
    dot(s.clamped(x, 0));
    dot(s.clamped(x, grid_y - 1));
  });
  for_each_pixel_step(1, grid_y - 2, s.sy, [&](int y) {
    dot(s.clamped(0, y));
    dot(s.clamped(grid_x - 1, y));
  });
}

inline bool has_route(const Route& route, int64_t id) {
  return id < int64_t(route.paths.size()) && route.paths[size_t(id)].size() >= 2;
}

// The board layer of route `id` in a solution routed layer by layer (1 =
// top); 0 where it has none or the solution has one layer.
inline int board_layer(const Route& route, int64_t id) {
  return id < int64_t(route.path_layers.size()) ? route.path_layers[size_t(id)] : 0;
}

// The index in kRouteColours of route `id`, which has at least two points:
// on one layer its colour follows the border it ends on (the corner (0, 0)
// counts as the left border); layer by layer, it is its board layer's.
inline int route_colour_index(const Route& route, int64_t id, const Path& path) {
  if (const int layer = board_layer(route, id)) return kBoardColourBase + (layer - 1) % kBoardColours;
  int last_x = path.back().x;
  return (last_x == 0 || last_x == route.grid_x - 1) ? 1 : 0;
}
inline const cv::Scalar& route_colour(const Route& route, int64_t id, const Path& path) {
  return kRouteColours[route_colour_index(route, id, path)];
}

// The colour of node `id`'s square, or null where nothing is drawn: a
// position of a ball map without a ball. A signal ball without a route is
// drawn as unrouted, unless it has a board layer (the picture of one layer,
// its route on a layer below): a via.
inline const cv::Scalar* node_colour(const Route& route, int64_t id) {
  if (const BallMap* map = route.ball_map.get(); map && id < int64_t(map->kinds.size())) {
    const BallKind kind = map->kinds[size_t(id)];
    if (kind == BallKind::kNone) return nullptr;
    if (kind == BallKind::kNoRoute) return &kNoRouteBall;
  }
  if (has_route(route, id)) return &kRoutedNode;
  return board_layer(route, id) > 0 ? &kViaBall : &kUnroutedNode;
}

// The two corners of a node's filled square, 0.2 grid units to each side.
inline void node_square(const Route& route, const PixelScale& s, int i, int j, cv::Point& from,
                        cv::Point& to) {
  int gx, gy;
  route._node2grid(i, j, gx, gy);
  from = s.clamped(gx - 0.2, gy - 0.2);
  to = s.clamped(gx + 0.2, gy + 0.2);
}

}  // namespace drawing
