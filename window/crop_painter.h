// Draws onto a crop of a picture exactly what the image library draws onto
// the whole picture, at the cost of the crop.
//
// The picture (the "canvas") is never allocated: `out` holds only the pixels
// of `crop`, a rectangle inside the canvas, with out(0, 0) at crop.tl().
// Every operation sets in `out` the pixels of the crop that the library call
// named beside it sets on the whole canvas (colour, line type 8, shift 0):
//   line(a, b, 1)  cv::line, thickness 1: ends clipped to the canvas (not to
//                  the crop: the traced pixels depend on the clipped ends),
//                  then the 8-connected walk of thin_line.h, entered at the
//                  first step inside the crop in O(1);
//   line(a, b, 2)  cv::line, thickness 2: a convex polygon one pixel to each
//                  side of the line (its outline traced in 16-bit fixed
//                  point, clipped to the canvas, then filled row by row) and
//                  a filled circle of radius 1 at each end. Horizontal and
//                  vertical lines are a 3-pixel band plus the two circles;
//   box(a, b)      cv::rectangle, filled (fill_box);
//   circle(c, r)   cv::circle, filled.
// Circles and filled boxes are the same for every translation of the
// image, so they are drawn by the library (or fill_box) onto `out`
// shifted by the crop's corner.
//
// Cost: O(1 + pixels set inside the crop) for thin lines, boxes and axis-
// aligned thick lines; O(length) for thick lines of any other slope (rare:
// routes are horizontal and vertical).
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

class CropPainter {
 public:
  CropPainter(cv::Size canvas, cv::Rect crop, cv::Mat& out);

  void set_colour(const cv::Scalar& colour);
  void line(cv::Point a, cv::Point b, int thickness) {
    if (thickness == 1)
      thin_line(a, b);
    else
      thick_line(a, b);
  }
  void thin_line(cv::Point a, cv::Point b);
  void thick_line(cv::Point a, cv::Point b);
  void box(cv::Point a, cv::Point b);
  void circle(cv::Point centre, int radius);

  const cv::Rect& crop() const { return crop_; }

 private:
  bool in_canvas(cv::Point p) const {
    return unsigned(p.x) < unsigned(canvas_.width) && unsigned(p.y) < unsigned(canvas_.height);
  }
  bool in_crop(int64_t x, int64_t y) const {
    return x >= crop_.x && x < crop_.x + crop_.width && y >= crop_.y && y < crop_.y + crop_.height;
  }
  void put(int64_t x, int64_t y) {
    if (!in_crop(x, y)) return;
    uchar* p = out_.ptr<uchar>(int(y - crop_.y)) + 3 * (x - crop_.x);
    p[0] = colour_[0];
    p[1] = colour_[1];
    p[2] = colour_[2];
  }
  // Pixels [x0, x1] of canvas row y, cut to the crop.
  void span(int64_t y, int64_t x0, int64_t x1);
  // The library's fixed-point line (the outline of a thick line's polygon).
  void fixed_line(int64_t ax, int64_t ay, int64_t bx, int64_t by);
  // The library's scan-line fill of a convex polygon in fixed point.
  void fill_convex(const int64_t (*v)[2], int n);

  cv::Size canvas_;
  cv::Rect crop_;
  cv::Mat& out_;
  cv::Scalar scalar_;
  uchar colour_[3] = {0, 0, 0};
};
