// A window that shows a picture and lets the user zoom and pan it: the
// window is the picture (no toolbar, nothing drawn over it, not resizable).
// The wheel zooms around the pointer (ZoomView's rule), a left-button drag
// pans, a double click returns to the whole picture. A key press or the
// window's close button ends a wait.
//
// It is a small widget of the toolkit the image library already links
// (Qt 5), not the image library's own window, whose image view magnifies
// on the wheel by itself and whose expanded interface adds a toolbar.
// Everything runs on the calling thread; events are handled only inside
// wait().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <opencv2/core.hpp>

#include "view/zoom_view.h"

// Connects to the window system once per process (later calls give the
// first answer). False when no X display can be reached: the toolkit then
// runs without one and its complaints are kept off standard error.
bool window_system_ready();

class ZoomWindow {
 public:
  // Draws the crop `view` of the picture on a canvas of the given size and
  // returns it (view-sized); the returned picture must live until the next
  // call.
  using DrawView = std::function<const cv::Mat&(int canvas_width, int canvas_height, cv::Rect view)>;
  enum class End { kKey, kClosed, kDelay };

  // Shows a window of the zoom's window size; needs window_system_ready().
  ZoomWindow(const std::string& title, ZoomView zoom, DrawView draw);
  ~ZoomWindow();
  ZoomWindow(const ZoomWindow&) = delete;
  ZoomWindow& operator=(const ZoomWindow&) = delete;

  void set_title(const std::string& title);
  void set_draw(DrawView draw);
  ZoomView& zoom();
  // Draws the current view with the drawer and shows it.
  void redraw();
  // Shows a picture of the current view drawn elsewhere (BGR, CV_8UC3).
  void show(const cv::Mat& picture);
  // Handles the user's zoom and pan until a key is pressed, the window is
  // closed or (delay_ms > 0) the delay has passed.
  End wait(int delay_ms);
  bool closed() const;

 private:
  friend class PictureWidget;  // the widget hands its input to the state
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
