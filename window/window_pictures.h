// The pictures of a window onto a finished solution: the whole view's
// picture is drawn before the window opens (so it never shows an empty
// view); once it is open, the pictures of the next zoom levels and the
// route index are drawn on a second thread (DrawingAhead), and a view whose
// exact picture is not drawn yet shows the nearest drawn picture scaled to
// it, replaced when the drawing thread wakes the window.
#pragma once

#include <functional>
#include <memory>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"
#include "window/drawing_ahead.h"
#include "window/route_view.h"
#include "window/zoom_view.h"
#include "window/zoom_window.h"

class WindowPictures {
 public:
  // Draws the picture of `zoom`'s level 0 on this thread. The route must
  // outlive this object and not change.
  WindowPictures(const Route& route, ZoomView zoom);
  // Stops the drawing thread after its current picture.
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  const ZoomView& zoom() const { return zoom_; }
  ZoomWindow::DrawView draw();
  ZoomWindow::StandIn stand_in();
  // Starts drawing the next levels' pictures and the index, waking the
  // window after each.
  void draw_ahead(std::function<void()> wake);

 private:
  RouteView view_;
  ZoomView zoom_;
  std::unique_ptr<DrawingAhead> ahead_;
  cv::Mat picture_, stand_in_;
};
