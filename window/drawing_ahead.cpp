/*
 * Draws pictures of a view on a background thread, building the index after the first, and calls
 * the waker after each stage.
 */
#include "window/drawing_ahead.h"

#include <exception>

DrawingAhead::DrawingAhead(const RouteView& view, std::vector<cv::Size> canvases)
    : view_(view), canvases_(std::move(canvases)), thread_([this] { run(); }) {}

DrawingAhead::~DrawingAhead() {
  // The flag is read between stages, so join waits for the one in progress.
  stop_ = true;
  thread_.join();
}

void DrawingAhead::set_waker(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(waker_mutex_);
  wake_ = std::move(wake);
  // Called at once, so a stage finished before the waker was set isn't missed.
  if (wake_) wake_();
}

void DrawingAhead::wake() {
  std::lock_guard<std::mutex> lock(waker_mutex_);
  if (wake_) wake_();
}

void DrawingAhead::run() {
  try {
    for (size_t k = 0; k < canvases_.size() && !stop_; ++k) {
      view_.draw_picture(canvases_[k].width, canvases_[k].height);
      wake();
      if (k == 0 && !stop_) {
        view_.build_index();
        wake();
      }
    }
    if (canvases_.empty() && !stop_) view_.build_index();
  } catch (const std::exception&) {
    // Out of memory, most likely: the window draws what it needs itself.
  }
  busy_ = false;
  wake();
}
