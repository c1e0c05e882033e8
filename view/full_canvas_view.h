// Stand-ins for the indexed view drawing: they draw the whole solution on
// the full canvas (the ordinary drawing) and crop the view from it, so a
// view is exact but costs the whole canvas. The full canvas is kept, so a
// pan at the same level only crops.
//
// Relies on: the route outlives the objects; its paths change only between
// calls of update().
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "model/route.h"

// The interface of the indexed route view (render, memory_bytes).
class FullCanvasView {
 public:
  explicit FullCanvasView(const Route& route) : route_(route) {}
  void render(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;
  size_t memory_bytes() const { return canvas_.total() * canvas_.elemSize(); }
  // The largest canvas it is asked for: the full canvas is allocated.
  static constexpr int64_t kMaxCanvasPixels = int64_t(1) << 26;

 protected:
  // Drops the kept canvas: the route changed.
  void forget() { canvas_ = cv::Mat(); }

 private:
  const Route& route_;
  mutable cv::Mat canvas_;
};

// The interface of the step picture (set_view, update, picture).
class FullCanvasSteps : private FullCanvasView {
 public:
  explicit FullCanvasSteps(const Route& route) : FullCanvasView(route) {}
  void set_view(int canvas_width, int canvas_height, cv::Rect view);
  void update(const Route& route);
  const cv::Mat& picture() const { return picture_; }
  using FullCanvasView::kMaxCanvasPixels;

 private:
  int canvas_width_ = 0, canvas_height_ = 0;
  cv::Rect view_;
  cv::Mat picture_;
};
