// Which part of which picture a zooming window shows.
//
// Level k shows a window-sized crop of the picture drawn on the canvas that
// the window's size rule gives for 2^k times the window size; level 0 is the
// whole picture. The crop's offset is in whole pixels.
//
// Notches at one pointer keep the grid point first under it under it at
// every level, to half a pixel of that level (not to half a pixel of each
// notch's rounding, which would double from level to level and add up).
//
// Invariants: 0 <= level() <= max_level(); the view lies inside the canvas
// of the current level wherever the canvas is at least the window's size
// (offset 0 on a side where it is not). Every operation is O(1) plus the
// canvas rule's cost (O(max level) for a reset of the grid).
#pragma once

#include <cstdint>
#include <functional>

#include <opencv2/core.hpp>

class ZoomView {
 public:
  // The canvas size for a given window size (the window's size rule).
  using CanvasRule = std::function<cv::Size(int window_size)>;

  // One notch of a mouse wheel, in the toolkit's units of angle delta.
  static constexpr int kNotch = 120;
  // At the most zoom one grid unit spans about this many pixels.
  static constexpr double kMostPixelsPerUnit = 64.0;

  // `window_size` is the size option the level-0 canvas is made for; canvases
  // beyond `max_canvas_pixels` are never asked for.
  ZoomView(CanvasRule rule, int window_size, int grid_x, int grid_y, int64_t max_canvas_pixels);

  int level() const { return level_; }
  int max_level() const { return max_level_; }
  cv::Size window() const { return window_; }
  cv::Size canvas() const { return canvas_; }
  // The canvas of a level (0 ... max_level()).
  cv::Size canvas_at(int level) const;
  cv::Point offset() const { return offset_; }
  // The crop of the current canvas the window shows (clipped to the canvas).
  cv::Rect view() const;

  // Wheel turned by `angle_delta` units with the pointer at `pointer`
  // (window pixels); partial notches add up. True when the view changed.
  bool wheel(int angle_delta, cv::Point pointer);
  // The left button went down at `pointer`; a drag to `pointer` then moves
  // the picture with the mouse (true when the view changed).
  void press(cv::Point pointer);
  bool drag(cv::Point pointer);
  // Back to the whole picture. True when the view changed.
  bool reset();
  // The solution's grid changed (between steps): the most zoom follows it,
  // the level and offset are kept where they still fit.
  void set_grid(int grid_x, int grid_y);

 private:
  int most_level() const;
  bool zoom_to(int level, cv::Point pointer);
  cv::Point clamped(cv::Point offset) const;
  // Asserts the invariants above (debug builds).
  void check_invariants() const;

  CanvasRule rule_;
  int window_size_;
  int grid_x_, grid_y_;
  int64_t max_canvas_pixels_;
  cv::Size window_;
  int level_ = 0;
  int max_level_ = 0;
  cv::Size canvas_;
  cv::Point offset_;
  int pending_delta_ = 0;
  cv::Point press_pointer_, press_offset_;
  // The grid point the last zoom kept under the pointer `anchor_pointer_`;
  // valid while it still lies there to a pixel.
  bool anchored_ = false;
  cv::Point anchor_pointer_;
  cv::Point2d anchor_grid_;
};
