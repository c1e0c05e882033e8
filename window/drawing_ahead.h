// Draws, on a thread of its own, what a window onto a RouteView will need
// next: the whole pictures of the least zoom levels (the first one first)
// and the route index, so that the first notch into any level does not wait
// for the drawing of every route point. Meanwhile the window shows
// stand-ins (RouteView::stand_in) and is woken after each picture.
//
// The destructor stops after the picture being drawn (at a million pins a
// few seconds at most) and joins the thread. A picture that cannot be
// drawn (memory) ends the work quietly: the window then draws what it needs
// itself.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "window/route_view.h"

class DrawingAhead {
 public:
  // `canvases`: the canvas sizes of the kept whole pictures to draw, in
  // the order they are drawn; the index is built after the first.
  DrawingAhead(const RouteView& view, std::vector<cv::Size> canvases);
  ~DrawingAhead();
  DrawingAhead(const DrawingAhead&) = delete;
  DrawingAhead& operator=(const DrawingAhead&) = delete;

  // Called after each picture and the index (from the drawing thread), and
  // once at once, for what was drawn before it was set.
  void set_waker(std::function<void()> wake);
  // False once everything is drawn, or the drawing has given up.
  bool busy() const { return busy_; }

 private:
  void run();
  void wake();

  const RouteView& view_;
  std::vector<cv::Size> canvases_;
  std::mutex waker_mutex_;
  std::function<void()> wake_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> busy_{true};
  std::thread thread_;
};
