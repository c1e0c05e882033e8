// A window that shows a picture and lets the user zoom and pan it: the
// window is the picture (no toolbar, nothing drawn over it, not resizable).
// The wheel zooms around the pointer (ZoomView's rule), a left-button drag
// pans, a double click returns to the whole picture. A key press (but one
// a key handler takes), the
// window's close button, the window's destruction by the window system
// (xdotool windowclose, a killed client) or a lost connection to the X
// server ends a wait.
//
// The window speaks X directly (XCB): a toolkit would end the whole process
// when its connection breaks, and its event loop cannot be left for a
// destroyed window. Everything runs on the calling thread; events are
// handled only inside wait(). Other threads may only call the waker.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "window/zoom_view.h"

// Connects to the X display named by DISPLAY once per process (later calls
// give the first answer). False when no display can be reached, or its
// screen's pixels are not 32-bit true colour.
bool window_system_ready();
// True once the connection of window_system_ready() has broken (the server
// ended or killed this client): no window can be shown any more.
bool window_system_lost();

class ZoomWindow {
 public:
  // Draws the crop `view` of the picture on a canvas of the given size and
  // returns it (view-sized); the returned picture must live until the next
  // call.
  using DrawView = std::function<const cv::Mat&(int canvas_width, int canvas_height, cv::Rect view)>;
  // A stand-in for DrawView's picture, or nullptr when DrawView can draw it
  // at once. The window shows the stand-in, then the exact picture once a
  // waker call says it may be ready.
  using StandIn = std::function<const cv::Mat*(int canvas_width, int canvas_height, cv::Rect view)>;
  // Offered each key press, with the key's symbol (the X keysym of its
  // first level: 0x6c for the l key, whatever the shift); true when the
  // handler took the key, which then does not end the wait, and the window
  // draws its view again.
  using KeyHandler = std::function<bool(uint32_t keysym)>;
  enum class End { kKey, kClosed, kDelay };

  // Shows a window of the zoom's window size; needs window_system_ready().
  // On a lost connection the window is closed from the start.
  ZoomWindow(const std::string& title, ZoomView zoom, DrawView draw);
  ~ZoomWindow();
  ZoomWindow(const ZoomWindow&) = delete;
  ZoomWindow& operator=(const ZoomWindow&) = delete;

  void set_title(const std::string& title);
  void set_draw(DrawView draw);
  void set_stand_in(StandIn stand_in);
  void set_key_handler(KeyHandler handler);
  // A call that makes the window draw again a view it shows a stand-in
  // for; any thread may call it, also after the window is gone.
  std::function<void()> waker() const;
  ZoomView& zoom();
  // Draws the current view (or its stand-in) and shows it.
  void redraw();
  // Shows a picture of the current view drawn elsewhere (BGR, CV_8UC3).
  void show(const cv::Mat& picture);
  // The same when only the parts `changed` (rectangles within it) differ
  // from the picture shown last: only they are passed to the screen.
  void show(const cv::Mat& picture, const std::vector<cv::Rect>& changed);
  // Handles the user's zoom and pan until a key is pressed, the window is
  // closed or (delay_ms > 0) the delay has passed.
  End wait(int delay_ms);
  bool closed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
