// The process's one connection to the X server, and the two things every
// window needs from it: atoms and putting pictures on the screen.
//
// Pictures go to the screen as 32-bit true-colour pixels (every X server of
// a desktop or a virtual frame buffer of depth 24 or 32 offers them); other
// screens are refused, and windows are then not shown.
#pragma once

#include <signal.h>

#include <cstdint>
#include <string>

#include <xcb/xcb.h>

#include <opencv2/core.hpp>

struct XDisplay {
  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  // Where the red, green and blue bytes stand in a pixel as the server
  // reads it from memory (byte offsets 0-3), and bytes per request.
  int red_byte = 2, green_byte = 1, blue_byte = 0;
  size_t max_request_bytes = 0;
  xcb_atom_t wm_protocols = 0, wm_delete_window = 0, net_wm_name = 0, utf8_string = 0;

  // The pixels of a BGR picture (CV_8UC3) in the server's layout (CV_8UC4).
  void to_screen_layout(const cv::Mat& bgr, cv::Mat& screen_layout) const;
  // Puts `area` of a picture in the server's layout at the same place of
  // the drawable, in bands that fit a request.
  void put(xcb_drawable_t drawable, xcb_gcontext_t gc, const cv::Mat& screen_layout, cv::Rect area) const;
  xcb_atom_t atom(const char* name) const;
  // True once the connection has broken: nothing sent arrives any more.
  bool lost() const { return xcb_connection_has_error(connection) != 0; }
};

// Connects once per process to the display DISPLAY names; nullptr when it
// cannot be reached or offers no 32-bit true-colour pixels. The connection
// lives as long as the process.
const XDisplay* x_display();

// Holds SIGPIPE back on this thread while it speaks to the server: a write
// to a connection the server has just closed (a killed client) would end
// the process before the connection is known to be broken. A SIGPIPE of
// those writes is dropped; one pending before is left as it was.
class QuietBrokenPipe {
 public:
  QuietBrokenPipe();
  ~QuietBrokenPipe();
  QuietBrokenPipe(const QuietBrokenPipe&) = delete;
  QuietBrokenPipe& operator=(const QuietBrokenPipe&) = delete;

 private:
  sigset_t previous_mask_;
  bool pending_before_ = false;
};
