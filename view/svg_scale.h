// How the vector picture maps the grid onto the canvas of the raster
// picture, and the sizes of its lines, squares and dots.
//
// Geometry is written in grid units: every route point, node and border
// dot is a pair of whole numbers. One transform, translate(ox oy)
// scale(sx sy), takes grid units to canvas pixels, with the raster's cell
// sizes sx = width / grid_x, sy = height / grid_y and offsets
// ox = trunc(sx / 2), oy = trunc(sy / 2).
//
// Against the raster: the raster's pixel column of grid x is
// trunc(x * sx) + ox, covering [trunc(x * sx) + ox, +1); the vector picture
// puts x at x * sx + ox, inside that same pixel column (likewise rows). So
// a line's centre, a dot's centre and a square's edges lie within the
// raster's pixel of the same point, and the sizes below keep every shape
// inside the pixels the raster gives it, or at most a pixel beyond a
// 1-pixel line: at 1:1 the two pictures agree to a pixel, and zoomed the
// vector picture shows the exact grid.
#pragma once

#include <algorithm>
#include <string>

class SvgScale {
 public:
  SvgScale(int64_t width, int64_t height, int grid_x, int grid_y)
      : sx_(double(width) / grid_x), sy_(double(height) / grid_y) {}

  // The one transform from grid units to canvas pixels.
  std::string transform() const;
  // The raster's lines are 1 pixel across below cells of 3 pixels (only
  // the width decides), else 3. At 1:1 routes here are 2 and 3 pixels
  // wide: a line whose centre lies anywhere in the raster line's middle
  // pixel covers that pixel, and reaches no pixel more than one beyond
  // the raster line.
  double route_width() const { return (sx_ < 3.0 ? 2 : 3) / std::min(sx_, sy_); }
  // Node squares reach 0.2 grid units to each side, as in the raster, and
  // are at least kMinPixels across each way: the raster's square is never
  // less than a pixel, and a square whose centre lies anywhere in that
  // pixel covers it only when 2 pixels wide. At 1:1 a pin is as visible
  // as in the raster at any cell size.
  static constexpr double kNodeSide = 0.4;
  static constexpr double kMinPixels = 2.0;
  double node_side() const { return std::max(kNodeSide, kMinPixels / std::min(sx_, sy_)); }
  // The raster's dot of radius r = trunc(0.2 * min(sx, sy)) pixels, 2r
  // pixels across along the longer cell side, and, like the squares, at
  // least kMinPixels across each way.
  double dot_diameter() const;

 private:
  double sx_, sy_;
};
