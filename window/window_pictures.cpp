#include "window/window_pictures.h"

#include <system_error>
#include <vector>

WindowPictures::WindowPictures(const Route& route, ZoomView zoom) : view_(route, false), zoom_(std::move(zoom)) {
  const cv::Size whole = zoom_.canvas_at(0);
  view_.draw_picture(whole.width, whole.height);
}

WindowPictures::~WindowPictures() = default;

ZoomWindow::DrawView WindowPictures::draw() {
  return [this](int width, int height, cv::Rect view) -> const cv::Mat& {
    view_.render(width, height, view, picture_);
    return picture_;
  };
}

ZoomWindow::StandIn WindowPictures::stand_in() {
  return [this](int width, int height, cv::Rect view) -> const cv::Mat* {
    // Once the drawing thread is done, what it has not drawn is drawn at once.
    if (!ahead_ || !ahead_->busy() || view_.ready(width, height)) return nullptr;
    return view_.stand_in(width, height, view, stand_in_) ? &stand_in_ : nullptr;
  };
}

void WindowPictures::draw_ahead(std::function<void()> wake) {
  if (ahead_) return;
  // The kept whole pictures, least zoom first; deeper levels are drawn
  // through the index.
  std::vector<cv::Size> canvases;
  for (int level = 1; level <= zoom_.max_level(); ++level) {
    const cv::Size c = zoom_.canvas_at(level);
    if (!RouteView::kept_whole(c.width, c.height)) break;
    canvases.push_back(c);
  }
  try {
    ahead_.reset(new DrawingAhead(view_, canvases));
  } catch (const std::system_error&) {
    // No thread to be had: the window draws what it needs itself.
    return;
  }
  ahead_->set_waker(std::move(wake));
}
