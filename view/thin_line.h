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
// (colour conversion, argument checks, sub-pixel shifts); the common case,
// a line within the image, is inline.
//
// Cost: O(1) set-up plus O(d) per line.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <opencv2/core.hpp>

class ThinLinePainter {
 public:
  // Draws onto `canvas` (CV_8UC3).
  explicit ThinLinePainter(cv::Mat& canvas);

  void set_colour(const cv::Scalar& colour);

  bool inside(cv::Point p) const {
    return unsigned(p.x) < unsigned(width_) && unsigned(p.y) < unsigned(height_);
  }

  // The pixels cv::line(canvas, a, b, colour, 1, 8, 0) sets.
  void draw(cv::Point a, cv::Point b) {
    if ((!inside(a) || !inside(b)) && !clip(a, b)) return;
    if (b.x < a.x) std::swap(a, b);
    const int dx = b.x - a.x, dy = std::abs(b.y - a.y);
    const ptrdiff_t row_step = b.y < a.y ? -row_bytes_ : row_bytes_;
    uchar* p = rows_ + a.y * row_bytes_ + 3 * ptrdiff_t(a.x);
    if (dx >= dy)
      walk(p, dx, dy, 3, row_step);
    else
      walk(p, dy, dx, row_step, 3);
  }

 private:
  // d + 1 pixels from p: a step of `major` each time, plus `minor` when
  // the error before the step is negative.
  void walk(uchar* p, int d, int m, ptrdiff_t major, ptrdiff_t minor) {
    const int plus_delta = d + d, minus_delta = -(m + m);
    int err = d - (m + m);
    // Copies: stores through p might alias the member, forcing reloads.
    const uchar c0 = colour_[0], c1 = colour_[1], c2 = colour_[2];
    for (int i = 0;; ++i) {
      p[0] = c0;
      p[1] = c1;
      p[2] = c2;
      if (i == d) break;
      const bool diagonal = err < 0;
      err += minus_delta + (diagonal ? plus_delta : 0);
      p += major + (diagonal ? minor : 0);
    }
  }

  // Clips a line with an end outside the image as the library clips it;
  // false when nothing of it is left to draw.
  bool clip(cv::Point& a, cv::Point& b) const;

  uchar* rows_;          // the first row of the canvas
  ptrdiff_t row_bytes_;  // bytes from one row to the next
  int width_, height_;
  uchar colour_[3] = {0, 0, 0};
};
