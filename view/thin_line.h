// One-pixel-thick lines drawn exactly as the image library draws them, at a
// small fraction of its cost per call.
//
// cv::line with thickness 1, line type 8 and shift 0 walks the pixels of
// cv::LineIterator (8-connected, left to right):
//   1. when an end lies outside the image, both ends are clipped with
//      cv::clipLine(image size, a, b); nothing is drawn when it fails;
//   2. the ends are ordered so that x does not decrease (b.x < a.x swaps);
//   3. d = the larger and m = the smaller of |dx|, |dy| (x is the major axis
//      when |dx| >= |dy|); d + 1 pixels are set, starting at a; the error
//      starts at d - 2m; each step moves one pixel along the major axis and
//      one along the minor axis too when the error before the step is
//      negative; the error then gains -2m, and 2d as well when it was
//      negative.
// ThinLinePainter repeats this walk without the library's per-call set-up
// (colour conversion, argument checks, sub-pixel shifts). It may be limited
// to a band of rows: a line then sets exactly those of its pixels that lie
// in the band, so that bands drawn separately give the whole picture.
//
// Cost: O(1) set-up plus O(d) per line; O(1) for a line outside the band.
#pragma once

#include <opencv2/core.hpp>

class ThinLinePainter {
 public:
  // Draws onto `canvas` (CV_8UC3), rows [row_begin, row_end) only.
  ThinLinePainter(cv::Mat& canvas, int row_begin, int row_end);

  void set_colour(const cv::Scalar& colour);
  // The pixels cv::line(canvas, a, b, colour, 1, 8, 0) sets, within the band.
  void draw(cv::Point a, cv::Point b);

  bool inside(cv::Point p) const { return unsigned(p.x) < unsigned(width_) && unsigned(p.y) < unsigned(height_); }

 private:
  void walk_in_band(cv::Point a, int count, int err, int major_dx, int major_dy, int minor_dx,
                    int minor_dy, int plus_delta, int minus_delta);

  cv::Mat& canvas_;
  int width_, height_;
  int row_begin_, row_end_;
  uchar colour_[3] = {0, 0, 0};
};
