#include "window/zoom_view.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

namespace {

// Where a grid coordinate stands on a canvas side of `pixels` for `points`
// grid points: the drawing's cell rule (cell width, half a cell inset).
struct Axis {
  double cell;
  int inset;
  Axis(int pixels, int points)
      : cell(points > 0 ? double(pixels) / points : 1.0), inset(int(0.5 * cell)) {}
  double to_grid(double pixel) const { return (pixel - inset) / cell; }
  double to_pixel(double grid) const { return grid * cell + inset; }
};

}  // namespace

ZoomView::ZoomView(CanvasRule rule, int window_size, int grid_x, int grid_y,
                   int64_t max_canvas_pixels)
    : rule_(std::move(rule)), window_size_(window_size), grid_x_(grid_x), grid_y_(grid_y),
      max_canvas_pixels_(max_canvas_pixels) {
  window_ = canvas_at(0);
  canvas_ = window_;
  max_level_ = most_level();
  check_invariants();
}

void ZoomView::check_invariants() const {
  assert(0 <= level_ && level_ <= max_level_);
  assert(offset_.x >= 0 && offset_.y >= 0);
  assert(canvas_.width < window_.width ? offset_.x == 0 : offset_.x + window_.width <= canvas_.width);
  assert(canvas_.height < window_.height ? offset_.y == 0 : offset_.y + window_.height <= canvas_.height);
}

cv::Size ZoomView::canvas_at(int level) const {
  return rule_(int(int64_t(window_size_) << level));
}

// The level whose cell width is nearest (on a log scale) to the most
// pixels per unit, no deeper than the canvas limit or an int size allow.
int ZoomView::most_level() const {
  const int grid = std::max(1, grid_x_);
  int level = 0;
  for (;;) {
    if ((int64_t(window_size_) << (level + 1)) > INT_MAX) break;
    const double cell = double(canvas_at(level).width) / grid;
    if (cell * std::sqrt(2.0) >= kMostPixelsPerUnit) break;
    const cv::Size next = canvas_at(level + 1);
    if (int64_t(next.width) * next.height > max_canvas_pixels_) break;
    ++level;
  }
  return level;
}

cv::Rect ZoomView::view() const {
  return cv::Rect(offset_, window_) & cv::Rect(cv::Point(0, 0), canvas_);
}

cv::Point ZoomView::clamped(cv::Point offset) const {
  const int most_x = std::max(0, canvas_.width - window_.width);
  const int most_y = std::max(0, canvas_.height - window_.height);
  return cv::Point(std::clamp(offset.x, 0, most_x), std::clamp(offset.y, 0, most_y));
}

bool ZoomView::wheel(int angle_delta, cv::Point pointer) {
  pending_delta_ += angle_delta;
  const int notches = pending_delta_ / kNotch;
  pending_delta_ -= notches * kNotch;
  return zoom_to(std::clamp(level_ + notches, 0, max_level_), pointer);
}

// The grid point under the pointer stays under it, to the whole pixel: the
// point at the centre of the pointer's pixel (taking the pixel's corner
// would move the picture by half a pixel of the level the zoom started at,
// doubled at every level). It is the point the last zoom kept there while
// it still lies under the pointer within a pixel: recomputed from each
// rounded offset, the error would double from level to level.
bool ZoomView::zoom_to(int level, cv::Point pointer) {
  if (level == level_) return false;
  const Axis x(canvas_.width, grid_x_), y(canvas_.height, grid_y_);
  const cv::Point2d centre(offset_.x + pointer.x + 0.5, offset_.y + pointer.y + 0.5);
  if (!anchored_ || pointer != anchor_pointer_ || std::abs(x.to_pixel(anchor_grid_.x) - centre.x) > 1.0 ||
      std::abs(y.to_pixel(anchor_grid_.y) - centre.y) > 1.0) {
    anchor_grid_ = cv::Point2d(x.to_grid(centre.x), y.to_grid(centre.y));
    anchor_pointer_ = pointer;
    anchored_ = true;
  }
  level_ = level;
  canvas_ = canvas_at(level);
  const double px = Axis(canvas_.width, grid_x_).to_pixel(anchor_grid_.x) - 0.5;
  const double py = Axis(canvas_.height, grid_y_).to_pixel(anchor_grid_.y) - 0.5;
  offset_ = clamped(cv::Point(int(std::lround(px - pointer.x)), int(std::lround(py - pointer.y))));
  check_invariants();
  return true;
}

void ZoomView::press(cv::Point pointer) {
  press_pointer_ = pointer;
  press_offset_ = offset_;
}

bool ZoomView::drag(cv::Point pointer) {
  const cv::Point moved = clamped(press_offset_ - (pointer - press_pointer_));
  if (moved == offset_) return false;
  offset_ = moved;
  anchored_ = false;
  check_invariants();
  return true;
}

bool ZoomView::reset() {
  pending_delta_ = 0;
  anchored_ = false;
  if (level_ == 0 && offset_ == cv::Point(0, 0)) return false;
  level_ = 0;
  canvas_ = window_;
  offset_ = cv::Point(0, 0);
  return true;
}

void ZoomView::set_grid(int grid_x, int grid_y) {
  if (grid_x == grid_x_ && grid_y == grid_y_) return;
  grid_x_ = grid_x;
  grid_y_ = grid_y;
  anchored_ = false;
  max_level_ = most_level();
  if (level_ > max_level_) {
    level_ = max_level_;
    canvas_ = canvas_at(level_);
  }
  offset_ = clamped(offset_);
  check_invariants();
}
