/*
 * Repeats the image library's integer line and polygon arithmetic in canvas coordinates but stores
 * just the pixels that fall in the crop. A thin line is clipped to the canvas and walked from its
 * first step inside the crop. A thick line becomes a box, or a polygon filled between two chains
 * of edges, plus a circle at each end. The colour is shared state, so set_colour has to come
 * before the drawing it is meant for.
 */
#include "window/crop_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <opencv2/imgproc.hpp>

#include "view/box_fill.h"

namespace {

const int kShift = 16;  // the library's fixed-point fraction bits
const int64_t kOne = int64_t(1) << kShift;

// Steps taken before the minor coordinate of a walk of d major steps and m
// minor ones (m <= d) has moved: after step i it has moved
// ceil((2 m i - d) / (2 d)) times (0 for i = 0).
int64_t minor_moves(int64_t i, int64_t d, int64_t m) {
  // With d = 5 and m = 2, steps 0 to 5 give 0, 0, 1, 1, 2, 2; adding 2d - 1 before the division
  // rounds up.
  const int64_t num = 2 * m * i - d;
  return num <= 0 ? 0 : (num + 2 * d - 1) / (2 * d);
}

}  // namespace

CropPainter::CropPainter(cv::Size canvas, cv::Rect crop, cv::Mat& out) : canvas_(canvas), crop_(crop), out_(out) {}

void CropPainter::set_colour(const cv::Scalar& colour) {
  // Two forms are kept, the scalar for fill_box and cv::circle and clamped bytes for pixels
  // written here, so both must change together.
  scalar_ = colour;
  for (int c = 0; c < 3; ++c) colour_[c] = cv::saturate_cast<uchar>(colour[c]);
}

void CropPainter::span(int64_t y, int64_t x0, int64_t x1) {
  if (y < crop_.y || y >= int64_t(crop_.y) + crop_.height) return;
  x0 = std::max<int64_t>(x0, crop_.x);
  x1 = std::min<int64_t>(x1, int64_t(crop_.x) + crop_.width - 1);
  if (x0 > x1) return;
  uchar* p = out_.ptr<uchar>(int(y - crop_.y)) + 3 * (x0 - crop_.x);
  for (int64_t x = x0; x <= x1; ++x, p += 3) {
    p[0] = colour_[0];
    p[1] = colour_[1];
    p[2] = colour_[2];
  }
}

void CropPainter::thin_line(cv::Point a, cv::Point b) {
  if ((!in_canvas(a) || !in_canvas(b)) &&
      !(cv::clipLine(canvas_, a, b) && in_canvas(a) && in_canvas(b)))
    return;
  // The walk runs towards larger x, so a clipped segment and its reverse are traced alike; y may
  // still decrease, which sign carries.
  if (b.x < a.x) std::swap(a, b);
  const int64_t dx = int64_t(b.x) - a.x, dy = std::abs(int64_t(b.y) - a.y);
  const int64_t sign = b.y < a.y ? -1 : 1;
  const bool x_major = dx >= dy;
  const int64_t d = x_major ? dx : dy, m = x_major ? dy : dx;
  // The steps whose major coordinate lies in the crop.
  int64_t first, last;
  if (x_major) {
    first = int64_t(crop_.x) - a.x;
    last = int64_t(crop_.x) + crop_.width - 1 - a.x;
  } else if (sign > 0) {
    first = int64_t(crop_.y) - a.y;
    last = int64_t(crop_.y) + crop_.height - 1 - a.y;
  } else {
    // Going up, step i is on row a.y - i, so the crop's bottom row comes first: a.y = 20 with crop
    // rows 5 to 9 gives steps 11 to 15.
    first = a.y - (int64_t(crop_.y) + crop_.height - 1);
    last = a.y - int64_t(crop_.y);
  }
  first = std::max<int64_t>(first, 0);
  last = std::min(last, d);
  if (first > last) return;
  if (m == 0) {
    if (x_major)
      span(a.y, a.x + first, a.x + last);
    else
      for (int64_t i = first; i <= last; ++i) put(a.x, a.y + sign * i);
    return;
  }
  int64_t moves = minor_moves(first, d, m);
  // The error term a walk from step 0 would hold on reaching this step, so the pixels don't depend
  // on the crop. With d = 5, m = 2 and first = 2, moves is 1 and err is 5 - 12 + 10 = 3.
  int64_t err = d - 2 * m * (first + 1) + 2 * d * moves;
  for (int64_t i = first; i <= last; ++i) {
    if (x_major)
      put(a.x + i, a.y + sign * moves);
    else
      put(a.x + moves, a.y + sign * i);
    if (err < 0) {
      ++moves;
      err += 2 * d;
    }
    err -= 2 * m;
  }
}

void CropPainter::thick_line(cv::Point a, cv::Point b) {
  if (a.y == b.y && a.x != b.x) {
    box(cv::Point(a.x, a.y - 1), cv::Point(b.x, b.y + 1));
  } else if (a.x == b.x && a.y != b.y) {
    box(cv::Point(a.x - 1, a.y), cv::Point(b.x + 1, b.y));
  } else if (a != b) {
    // The library's thick line: a polygon one pixel (in fixed point) to
    // each side of the line.
    // Multiplied, not shifted: the library's shift of a negative value, in
    // a form defined in C++17.
    const int64_t p0x = int64_t(a.x) * kOne, p0y = int64_t(a.y) * kOne;
    const int64_t p1x = int64_t(b.x) * kOne, p1y = int64_t(b.y) * kOne;
    const double dx = double(p0x - p1x) / double(kOne), dy = double(p1y - p0y) / double(kOne);
    const double r = double(kOne) / std::sqrt(dx * dx + dy * dy);
    // As dx is taken backwards, (dy, dx) is at right angles to the line. From (0, 0) to (3, 4) the
    // offset is (0.8, -0.6) pixels, or (52429, -39322) in fixed point.
    const int64_t dpx = cvRound(dy * r), dpy = cvRound(dx * r);
    const int64_t v[4][2] = {
        {p0x + dpx, p0y + dpy}, {p0x - dpx, p0y - dpy}, {p1x - dpx, p1y - dpy}, {p1x + dpx, p1y + dpy}};
    fill_convex(v, 4);
  }
  // When a equals b no branch above runs, and these circles are the whole drawing.
  circle(a, 1);
  circle(b, 1);
}

void CropPainter::box(cv::Point a, cv::Point b) {
  fill_box(out_, a - crop_.tl(), b - crop_.tl(), scalar_);
}

void CropPainter::circle(cv::Point centre, int radius) {
  const cv::Point c = centre - crop_.tl();
  // Circles wholly off the crop cost the library nothing but its set-up.
  if (c.x + radius < 0 || c.y + radius < 0 || c.x - radius >= crop_.width || c.y - radius >= crop_.height) return;
  cv::circle(out_, c, radius, scalar_, -1, 8, 0);
}

void CropPainter::fixed_line(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  cv::Point2l p1(ax, ay), p2(bx, by);
  if (!cv::clipLine(cv::Size2l(int64_t(canvas_.width) << kShift, int64_t(canvas_.height) << kShift), p1, p2)) return;
  int64_t dx = p2.x - p1.x, dy = p2.y - p1.y;
  const int64_t j = dx < 0 ? -1 : 0, ax_ = (dx ^ j) - j;
  const int64_t i = dy < 0 ? -1 : 0, ay_ = (dy ^ i) - i;
  const bool x_major = ax_ > ay_;
  int64_t step;
  if (x_major) {
    // j is -1 when the ends get swapped, so dy changes sign with them and the slope is kept.
    dy = (dy ^ j) - j;
    if (j) std::swap(p1, p2);
    step = (dy * kOne) / (ax_ | 1);
  } else {
    dx = (dx ^ i) - i;
    if (i) std::swap(p1, p2);
    // The | 1 keeps the divisor from being zero when both ends coincide.
    step = (dx * kOne) / (ay_ | 1);
  }
  const int64_t count = x_major ? (p2.x - p1.x) >> kShift : (p2.y - p1.y) >> kShift;
  p1.x += kOne >> 1;
  p1.y += kOne >> 1;
  // The walk below can stop short of the end: from 0.4 to 2.6 count is 2 and it sets 0 to 2, while
  // the end rounds to 3.
  put((p2.x + (kOne >> 1)) >> kShift, (p2.y + (kOne >> 1)) >> kShift);
  // Step e sets major coordinate start + e; only those in the crop matter.
  const int64_t start = x_major ? p1.x >> kShift : p1.y >> kShift;
  const int64_t lo = x_major ? crop_.x : crop_.y, size = x_major ? crop_.width : crop_.height;
  const int64_t first = std::max<int64_t>(0, lo - start), last = std::min(count, lo + size - 1 - start);
  for (int64_t e = first; e <= last; ++e) {
    const int64_t minor = ((x_major ? p1.y : p1.x) + e * step) >> kShift;
    if (x_major)
      put(start + e, minor);
    else
      put(minor, start + e);
  }
}

void CropPainter::fill_convex(const int64_t (*v)[2], int n) {
  const int64_t delta = kOne >> 1;
  int64_t xmin = v[0][0], xmax = v[0][0], ymin = v[0][1], ymax = v[0][1];
  int imin = 0;
  const int64_t* p0 = v[n - 1];
  for (int i = 0; i < n; ++i) {
    if (v[i][1] < ymin) {
      ymin = v[i][1];
      imin = i;
    }
    ymax = std::max(ymax, v[i][1]);
    xmax = std::max(xmax, v[i][0]);
    xmin = std::min(xmin, v[i][0]);
    fixed_line(p0[0], p0[1], v[i][0], v[i][1]);
    p0 = v[i];
  }
  xmin = (xmin + delta) >> kShift;
  xmax = (xmax + delta) >> kShift;
  ymin = (ymin + delta) >> kShift;
  ymax = (ymax + delta) >> kShift;
  // The outline is already traced here; returning skips just the filling.
  if (n < 3 || xmax < 0 || ymax < 0 || xmin >= canvas_.width || ymin >= canvas_.height) return;
  ymax = std::min<int64_t>(ymax, canvas_.height - 1);
  ymax = std::min<int64_t>(ymax, int64_t(crop_.y) + crop_.height - 1);  // rows below the crop draw nothing

  struct Edge {
    int idx, di;
    int64_t x, dx, ye;
  } edge[2];
  int64_t y = ymin;
  // Both chains start at the topmost vertex, and di = n - 1 steps backwards modulo n. They share a
  // budget of n edges, and the fill stops once it is overdrawn.
  edge[0].idx = edge[1].idx = imin;
  edge[0].ye = edge[1].ye = y;
  edge[0].di = 1;
  edge[1].di = n - 1;
  edge[0].x = edge[1].x = -kOne;
  edge[0].dx = edge[1].dx = 0;
  int edges = n;
  do {
    for (int k = 0; k < 2; ++k) {
      if (y < edge[k].ye) continue;
      int idx0 = edge[k].idx, di = edge[k].di;
      int idx = idx0 + di;
      if (idx >= n) idx -= n;
      for (; edges-- > 0;) {
        const int64_t ty = (v[idx][1] + delta) >> kShift;
        // An edge ending on this row or above has no rows to fill and is passed over, which also
        // keeps ty - y positive as a divisor.
        if (ty > y) {
          const int64_t xs = v[idx0][0], xe = v[idx][0];
          edge[k].ye = ty;
          edge[k].dx = ((xe - xs) * 2 + (ty - y)) / (2 * (ty - y));
          edge[k].x = xs;
          edge[k].idx = idx;
          break;
        }
        idx0 = idx;
        idx += di;
        if (idx >= n) idx -= n;
      }
    }
    if (edges < 0) break;
    // Rows above the crop draw nothing: jump to the next edge change or
    // the crop's first row, whichever comes first.
    const int64_t next = std::min({edge[0].ye, edge[1].ye, int64_t(crop_.y)});
    if (y < next - 1) {
      // Stops one row short because the loop's end adds the last step: y = 2 and next = 10 skip 7
      // rows to 9.
      const int64_t rows = next - 1 - y;
      edge[0].x += edge[0].dx * rows;
      edge[1].x += edge[1].dx * rows;
      y += rows;
    }
    if (y >= crop_.y) {
      const int left = edge[0].x > edge[1].x ? 1 : 0, right = 1 - left;
      const int64_t x1 = (edge[left].x + delta) >> kShift, x2 = (edge[right].x + delta) >> kShift;
      if (x2 >= 0 && x1 < canvas_.width) span(y, std::max<int64_t>(x1, 0), std::min<int64_t>(x2, canvas_.width - 1));
    }
    edge[0].x += edge[0].dx;
    edge[1].x += edge[1].dx;
  } while (++y <= ymax);
}
