/*
 * Opens an X connection on first use, finds which byte of a 32-bit pixel holds each colour, and
 * converts and sends pictures by those offsets. Connection, screen, offsets and atoms are filled
 * in once and then only read. A picture must go through the conversion before it is put, because
 * putting copies 4-byte pixels as they are. The signal guard at the end shares none of this state:
 * its constructor and destructor bracket a stretch of X traffic on one thread.
 */
#include "window/x_display.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace {

// The byte offset in a 32-bit pixel of a channel with this mask, as the
// server reads the pixel from memory in its image byte order; -1 when the
// channel is not a whole byte.
int byte_of(uint32_t mask, bool lsb_first) {
  // Mask 0x00ff0000 matches at shift 16: byte 2 when the low byte comes first, byte 1 otherwise.
  for (int shift = 0; shift < 32; shift += 8)
    if (mask == (uint32_t(0xff) << shift)) return lsb_first ? shift / 8 : 3 - shift / 8;
  return -1;
}

// The root visual of the screen, when its pixels are 32-bit true colour.
bool pick_format(XDisplay& d) {
  const xcb_setup_t* setup = xcb_get_setup(d.connection);
  // Depth counts the colour bits, not the storage: depth 24 may take 24 or 32 bits per pixel. It
  // stays 0, and is refused, if no format has the root's depth.
  int bits_per_pixel = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == d.screen->root_depth) bits_per_pixel = f.data->bits_per_pixel;
  if (bits_per_pixel != 32) return false;
  for (auto depth = xcb_screen_allowed_depths_iterator(d.screen); depth.rem; xcb_depth_next(&depth)) {
    if (depth.data->depth != d.screen->root_depth) continue;
    for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != d.screen->root_visual) continue;
      if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR) return false;
      const bool lsb = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
      d.red_byte = byte_of(v.data->red_mask, lsb);
      d.green_byte = byte_of(v.data->green_mask, lsb);
      d.blue_byte = byte_of(v.data->blue_mask, lsb);
      return d.red_byte >= 0 && d.green_byte >= 0 && d.blue_byte >= 0;
    }
  }
  return false;
}

XDisplay* connect_once() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || name[0] == '\0') return nullptr;
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(name, &screen_number);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  XDisplay* d = new XDisplay;  // lives as long as the process
  d->connection = connection;
  // The number counts down to the wanted root: for screen 1 the first root sees 1 and the second
  // 0. Later roots see negative numbers, so none replaces it.
  for (auto s = xcb_setup_roots_iterator(xcb_get_setup(connection)); s.rem; xcb_screen_next(&s), --screen_number)
    if (screen_number == 0) d->screen = s.data;
  if (d->screen == nullptr || !pick_format(*d)) {
    xcb_disconnect(connection);
    delete d;
    return nullptr;
  }
  // In 4-byte units; large with the BIG-REQUESTS extension, which XCB
  // turns on here.
  d->max_request_bytes = size_t(xcb_get_maximum_request_length(connection)) * 4;
  d->wm_protocols = d->atom("WM_PROTOCOLS");
  d->wm_delete_window = d->atom("WM_DELETE_WINDOW");
  d->net_wm_name = d->atom("_NET_WM_NAME");
  d->utf8_string = d->atom("UTF8_STRING");
  return d;
}

}  // namespace

const XDisplay* x_display() {
  // A failed connection is remembered too: later calls return the same nullptr without trying
  // again.
  static const XDisplay* display = connect_once();
  return display;
}

xcb_atom_t XDisplay::atom(const char* name) const {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

void XDisplay::to_screen_layout(const cv::Mat& bgr, cv::Mat& out) const {
  if (blue_byte == 0 && green_byte == 1 && red_byte == 2) {
    cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);  // the usual layout: B, G, R, unused
    return;
  }
  // Keeps the buffer when size and type already fit, so a caller passing a part of a larger
  // picture gets its pixels written in place.
  out.create(bgr.size(), CV_8UC4);
  for (int r = 0; r < bgr.rows; ++r) {
    const uchar* in = bgr.ptr<uchar>(r);
    uchar* px = out.ptr<uchar>(r);
    for (int c = 0; c < bgr.cols; ++c, in += 3, px += 4) {
      px[blue_byte] = in[0];
      px[green_byte] = in[1];
      px[red_byte] = in[2];
      // The offsets 0 to 3 add up to 6, so this is the one left over: red 1, green 2 and blue 3
      // leave byte 0.
      px[6 - blue_byte - green_byte - red_byte] = 0;
    }
  }
}

void XDisplay::put(xcb_drawable_t drawable, xcb_gcontext_t gc, const cv::Mat& picture, cv::Rect area) const {
  area &= cv::Rect(0, 0, picture.cols, picture.rows);
  if (area.empty()) return;
  const size_t row_bytes = size_t(area.width) * 4;
  // A request's header is 24 bytes; keep well below the limit.
  const int band = int(std::max<size_t>(1, (max_request_bytes - 64) / row_bytes));
  std::vector<uchar> rows;
  for (int y = area.y; y < area.y + area.height; y += band) {
    const int height = std::min(band, area.y + area.height - y);
    rows.resize(row_bytes * size_t(height));
    // The request needs its rows without gaps, while the area's rows lie a full picture row apart.
    for (int r = 0; r < height; ++r)
      std::memcpy(&rows[row_bytes * size_t(r)], picture.ptr<uchar>(y + r) + 4 * area.x, row_bytes);
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, uint16_t(area.width), uint16_t(height),
                  int16_t(area.x), int16_t(y), 0, screen->root_depth, uint32_t(rows.size()), rows.data());
  }
}

namespace {

bool pipe_signal_pending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

QuietBrokenPipe::QuietBrokenPipe() {
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &previous_mask_);
  // Read only after blocking, so a SIGPIPE found here was held back already before this guard.
  pending_before_ = pipe_signal_pending();
}

QuietBrokenPipe::~QuietBrokenPipe() {
  if (!pending_before_ && pipe_signal_pending()) {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    const timespec now = {0, 0};
    // Takes the signal without waiting. This must come before the mask is restored, or unblocking
    // would deliver it.
    sigtimedwait(&pipe_only, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}
