/*
 * Draws a route's whole canvas, keeps it, and copies the asked-for view out of it.
 */
#include "view/full_canvas_view.h"

#include <memory>

#include "view/visualization.h"

void FullCanvasView::render(int canvas_width, int canvas_height, cv::Rect view,
                            cv::Mat& out) const {
  // The size alone decides whether to redraw; forget() leaves a 0x0 canvas, so the next render
  // draws afresh.
  if (canvas_.cols != canvas_width || canvas_.rows != canvas_height) {
    Visualization vis(canvas_width, canvas_height);
    vis.draw_grid(route_.grid_x, route_.grid_y);
    // The drawing takes an owning pointer; this one owns nothing.
    vis.draw_route(std::shared_ptr<Route>(std::shared_ptr<Route>(), const_cast<Route*>(&route_)));
    canvas_ = vis.canvas;
  }
  // The view is clipped to the canvas, so out can be smaller than asked.
  canvas_(view & cv::Rect(0, 0, canvas_.cols, canvas_.rows)).copyTo(out);
}

void FullCanvasSteps::set_view(int canvas_width, int canvas_height, cv::Rect view) {
  canvas_width_ = canvas_width;
  canvas_height_ = canvas_height;
  view_ = view;
  render(canvas_width, canvas_height, view, picture_);
}

void FullCanvasSteps::update(const Route&) {
  forget();
  // The width is 0 until the first set_view().
  if (canvas_width_ > 0) render(canvas_width_, canvas_height_, view_, picture_);
}
