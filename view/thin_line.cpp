#include "view/thin_line.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <opencv2/imgproc.hpp>

ThinLinePainter::ThinLinePainter(cv::Mat& canvas, int row_begin, int row_end)
    : canvas_(canvas),
      width_(canvas.cols),
      height_(canvas.rows),
      row_begin_(std::max(row_begin, 0)),
      row_end_(std::min(row_end, canvas.rows)) {}

void ThinLinePainter::set_colour(const cv::Scalar& colour) {
  for (int c = 0; c < 3; ++c) colour_[c] = cv::saturate_cast<uchar>(colour[c]);
}

void ThinLinePainter::draw(cv::Point a, cv::Point b) {
  if (!inside(a) || !inside(b)) {
    if (!cv::clipLine(cv::Size(width_, height_), a, b)) return;
  }
  if (b.x < a.x) std::swap(a, b);
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  if (bottom < row_begin_ || top >= row_end_) return;

  const int dx = b.x - a.x;
  const int sy = b.y < a.y ? -1 : 1;
  const int dy = std::abs(b.y - a.y);
  const bool x_major = dx >= dy;
  const int d = x_major ? dx : dy, m = x_major ? dy : dx;
  const int plus_delta = d + d, minus_delta = -(m + m);
  int err = d - (m + m);
  // Steps along the major axis always, along the minor one on a negative error.
  const int major_dx = x_major ? 1 : 0, major_dy = x_major ? 0 : sy;
  const int minor_dx = x_major ? 0 : 1, minor_dy = x_major ? sy : 0;

  if (top < row_begin_ || bottom >= row_end_) {
    walk_in_band(a, d + 1, err, major_dx, major_dy, minor_dx, minor_dy, plus_delta, minus_delta);
    return;
  }
  const ptrdiff_t row_step = ptrdiff_t(canvas_.step[0]);
  const ptrdiff_t major_step = major_dx * 3 + major_dy * row_step;
  const ptrdiff_t minor_step = minor_dx * 3 + minor_dy * row_step;
  uchar* p = canvas_.ptr<uchar>(a.y) + 3 * a.x;
  const uchar c0 = colour_[0], c1 = colour_[1], c2 = colour_[2];
  for (int i = 0;; ++i) {
    p[0] = c0;
    p[1] = c1;
    p[2] = c2;
    if (i == d) break;
    const bool minor = err < 0;
    err += minus_delta + (minor ? plus_delta : 0);
    p += major_step + (minor ? minor_step : 0);
  }
}

// The same walk with coordinates, for a line that crosses an edge of the
// band: only the pixels inside the band are set.
void ThinLinePainter::walk_in_band(cv::Point a, int count, int err, int major_dx, int major_dy,
                                   int minor_dx, int minor_dy, int plus_delta, int minus_delta) {
  int x = a.x, y = a.y;
  for (int i = 0; i < count; ++i) {
    if (y >= row_begin_ && y < row_end_) {
      uchar* p = canvas_.ptr<uchar>(y) + 3 * x;
      p[0] = colour_[0];
      p[1] = colour_[1];
      p[2] = colour_[2];
    }
    const bool minor = err < 0;
    err += minus_delta + (minor ? plus_delta : 0);
    x += major_dx + (minor ? minor_dx : 0);
    y += major_dy + (minor ? minor_dy : 0);
  }
}
