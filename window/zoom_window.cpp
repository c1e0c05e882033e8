#include "window/zoom_window.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "window/x_display.h"

namespace {

// Two presses of the left button this close in time (ms) and place (pixels)
// make a double click (the usual desktop settings).
const uint32_t kDoubleClickMs = 400;
const int kDoubleClickDistance = 5;
// The wheel's buttons: away from the user (zoom in), towards (zoom out).
const xcb_button_t kWheelAway = 4, kWheelTowards = 5;

// Wakes a waiting window from another thread: an event counter the wait
// polls beside the X connection. Shared with the wakers, so that a late
// call after the window is gone writes to a counter no one reads.
struct WakeCounter {
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ~WakeCounter() {
    if (fd >= 0) close(fd);
  }
  void wake() const {
    const uint64_t one = 1;
    if (fd >= 0 && write(fd, &one, sizeof one) < 0) {
      // Full (never, in practice) or gone: a wake is pending anyway.
    }
  }
  bool drain() const {
    uint64_t count = 0;
    return fd >= 0 && read(fd, &count, sizeof count) == ssize_t(sizeof count);
  }
};

// The sizes every window manager reads: the least and the most size, the
// same, so the window cannot be resized (WM_NORMAL_HINTS, 18 words).
void set_fixed_size(const XDisplay& x, xcb_window_t window, cv::Size size) {
  uint32_t hints[18] = {};
  hints[0] = 16 | 32;  // PMinSize | PMaxSize
  hints[5] = hints[7] = uint32_t(size.width);
  hints[6] = hints[8] = uint32_t(size.height);
  xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

// The symbol of a key's first level, 0 when the server gives none.
uint32_t keysym_of(const XDisplay& x, xcb_keycode_t code) {
  const xcb_get_keyboard_mapping_cookie_t cookie = xcb_get_keyboard_mapping(x.connection, code, 1);
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(x.connection, cookie, nullptr);
  if (reply == nullptr) return 0;
  const uint32_t sym = xcb_get_keyboard_mapping_keysyms_length(reply) > 0 ? xcb_get_keyboard_mapping_keysyms(reply)[0] : 0;
  std::free(reply);
  return sym;
}

}  // namespace

bool window_system_ready() { return x_display() != nullptr; }

bool window_system_lost() { return x_display() != nullptr && x_display()->lost(); }

struct ZoomWindow::Impl {
  ZoomView zoom;
  DrawView draw;
  StandIn stand_in;
  KeyHandler key_handler;
  const XDisplay* x = x_display();
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  cv::Mat shown;  // in the server's pixel layout
  std::shared_ptr<WakeCounter> wakes = std::make_shared<WakeCounter>();
  bool closed = false;
  bool destroyed = false;  // by the window system: the id is no longer ours
  bool finished = false;   // the wait ends with `end`
  End end = End::kDelay;
  bool redraw_pending = false;
  bool standing_in = false;
  xcb_timestamp_t last_press_time = 0;
  cv::Point last_press{-100, -100};
  bool last_press_counts = false;  // the last press may begin a double click

  Impl(ZoomView z, DrawView d) : zoom(std::move(z)), draw(std::move(d)) {}

  void open(const std::string& title) {
    if (x->lost()) {
      closed = true;
      return;
    }
    xcb_connection_t* c = x->connection;
    const cv::Size size = zoom.window();
    window = xcb_generate_id(c);
    // A white background: the server clears the window to it before the
    // first picture arrives, so it never shows black.
    const uint32_t values[] = {x->screen->white_pixel,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                   XCB_EVENT_MASK_BUTTON_1_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x->screen->root, 0, 0, uint16_t(size.width),
                      uint16_t(size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, x->screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    set_title(title);
    static const char kClass[] = "escape-route\0escape-route";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass,
                        kClass);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x->wm_protocols, XCB_ATOM_ATOM, 32, 1,
                        &x->wm_delete_window);
    set_fixed_size(*x, window, size);
    gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
  }

  ~Impl() {
    if (window == 0 || x->lost()) return;
    xcb_free_gc(x->connection, gc);
    if (!destroyed) xcb_destroy_window(x->connection, window);
    xcb_flush(x->connection);
  }

  void set_title(const std::string& title) {
    if (window == 0) return;
    const uint32_t n = uint32_t(title.size());
    xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, n,
                        title.data());
    xcb_change_property(x->connection, XCB_PROP_MODE_REPLACE, window, x->net_wm_name, x->utf8_string, 8, n,
                        title.data());
    xcb_flush(x->connection);
  }

  void redraw() {
    redraw_pending = false;
    if (closed) return;
    const cv::Size canvas = zoom.canvas();
    const cv::Rect view = zoom.view();
    const cv::Mat* stand_in_picture = stand_in ? stand_in(canvas.width, canvas.height, view) : nullptr;
    standing_in = stand_in_picture != nullptr;
    show(standing_in ? *stand_in_picture : draw(canvas.width, canvas.height, view));
  }

  void show(const cv::Mat& picture) {
    x->to_screen_layout(picture, shown);
    paint(cv::Rect(cv::Point(0, 0), zoom.window()));
  }

  // Converts and puts the changed rectangles alone: a step changes a few
  // of the picture's pixels, and passing all of them to the X server at
  // every step would cost more than the step's drawing.
  void show(const cv::Mat& picture, const std::vector<cv::Rect>& changed) {
    if (shown.size() != picture.size()) {
      show(picture);
      return;
    }
    if (closed || window == 0) return;
    for (const cv::Rect& r : changed) {
      cv::Mat part = shown(r);
      x->to_screen_layout(picture(r), part);
      x->put(window, gc, shown, r);
    }
    xcb_flush(x->connection);
  }

  // Puts the shown picture's part of `area` on the screen; the rest of the
  // area (a canvas narrower than the window, by rounding) is cleared white.
  void paint(cv::Rect area) {
    if (closed || window == 0) return;
    const cv::Rect picture(0, 0, shown.cols, shown.rows);
    if ((area & picture) != area)
      xcb_clear_area(x->connection, 0, window, int16_t(area.x), int16_t(area.y), uint16_t(area.width),
                     uint16_t(area.height));
    x->put(window, gc, shown, area & picture);
    xcb_flush(x->connection);
  }

  void finish(End how) {
    finished = true;
    end = how;
    if (how == End::kClosed) closed = true;
  }

  void button_press(const xcb_button_press_event_t& e) {
    const cv::Point at(e.event_x, e.event_y);
    if (e.detail == kWheelAway || e.detail == kWheelTowards) {
      if (zoom.wheel(e.detail == kWheelAway ? ZoomView::kNotch : -ZoomView::kNotch, at)) redraw_pending = true;
      return;
    }
    if (e.detail != XCB_BUTTON_INDEX_1) return;
    const cv::Point moved = at - last_press;
    const bool twice = last_press_counts && e.time - last_press_time <= kDoubleClickMs &&
                       std::abs(moved.x) <= kDoubleClickDistance && std::abs(moved.y) <= kDoubleClickDistance;
    last_press_time = e.time;
    last_press = at;
    // A third press begins a new pair.
    last_press_counts = !twice;
    if (twice) {
      if (zoom.reset()) redraw_pending = true;
    } else {
      zoom.press(at);
    }
  }

  void handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {  // the top bit marks a sent event
      case XCB_EXPOSE: {
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
        paint(cv::Rect(e.x, e.y, e.width, e.height));
        break;
      }
      case XCB_BUTTON_PRESS:
        button_press(reinterpret_cast<const xcb_button_press_event_t&>(event));
        break;
      case XCB_MOTION_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        if ((e.state & XCB_BUTTON_MASK_1) && zoom.drag(cv::Point(e.event_x, e.event_y))) redraw_pending = true;
        break;
      }
      case XCB_KEY_PRESS: {
        const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
        if (key_handler && key_handler(keysym_of(*x, e.detail)))
          redraw_pending = true;
        else
          finish(End::kKey);
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (e.type == x->wm_protocols && e.format == 32 && e.data.data32[0] == x->wm_delete_window)
          finish(End::kClosed);
        break;
      }
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window) {
          destroyed = true;
          finish(End::kClosed);
        }
        break;
      default:  // errors (response type 0) and events the window does not use
        break;
    }
  }

  // Events of other windows (an earlier window's last ones) are dropped.
  bool mine(const xcb_generic_event_t& event) const {
    switch (event.response_type & 0x7f) {
      case XCB_EXPOSE:
        return reinterpret_cast<const xcb_expose_event_t&>(event).window == window;
      case XCB_BUTTON_PRESS:
      case XCB_MOTION_NOTIFY:
      case XCB_KEY_PRESS:
        return reinterpret_cast<const xcb_button_press_event_t&>(event).event == window;
      case XCB_CLIENT_MESSAGE:
        return reinterpret_cast<const xcb_client_message_event_t&>(event).window == window;
      case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
      default:
        return false;
    }
  }

  // Handles the events that have arrived; a wait ending on an input stops
  // there, leaving the rest for the next wait.
  void handle_arrived() {
    while (!finished) {
      xcb_generic_event_t* event = xcb_poll_for_event(x->connection);
      if (event == nullptr) break;
      if (mine(*event)) handle(*event);
      std::free(event);
    }
    if (!finished && x->lost()) finish(End::kClosed);
  }

  End wait(int delay_ms) {
    if (closed) return End::kClosed;
    finished = false;
    // A step's wait of 1 ms would otherwise end up to the default 50 us
    // late: 0.4 s over the 8,000 steps of a 200 x 200 step display. The
    // slack is the calling thread's; windows wait on the main thread.
    static const bool precise_timers = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)precise_timers;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(delay_ms);
    for (;;) {
      handle_arrived();
      if (finished) return end;
      // A burst of input draws the view it ends at, not each one between.
      if (redraw_pending) {
        redraw();
        continue;
      }
      // The time left to the nanosecond: whole milliseconds would end a
      // wait of 1 ms at once, or double it.
      timespec left_time{};
      const timespec* timeout = nullptr;
      if (delay_ms > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
        if (left <= 0) return End::kDelay;
        left_time.tv_sec = time_t(left / 1000000000);
        left_time.tv_nsec = long(left % 1000000000);
        timeout = &left_time;
      }
      pollfd fds[2] = {{xcb_get_file_descriptor(x->connection), POLLIN, 0}, {wakes->fd, POLLIN, 0}};
      if (ppoll(fds, 2, timeout, nullptr) > 0 && (fds[1].revents & POLLIN) && wakes->drain() && standing_in)
        redraw_pending = true;
    }
  }
};

ZoomWindow::ZoomWindow(const std::string& title, ZoomView zoom, DrawView draw)
    : impl_(new Impl(std::move(zoom), std::move(draw))) {
  QuietBrokenPipe quiet;
  impl_->open(title);
  impl_->redraw();
}

ZoomWindow::~ZoomWindow() {
  QuietBrokenPipe quiet;
  impl_.reset();
}

void ZoomWindow::set_title(const std::string& title) {
  QuietBrokenPipe quiet;
  impl_->set_title(title);
}

void ZoomWindow::set_draw(DrawView draw) { impl_->draw = std::move(draw); }

void ZoomWindow::set_stand_in(StandIn stand_in) { impl_->stand_in = std::move(stand_in); }

void ZoomWindow::set_key_handler(KeyHandler handler) { impl_->key_handler = std::move(handler); }

std::function<void()> ZoomWindow::waker() const {
  std::shared_ptr<WakeCounter> wakes = impl_->wakes;
  return [wakes] { wakes->wake(); };
}

ZoomView& ZoomWindow::zoom() { return impl_->zoom; }

void ZoomWindow::redraw() {
  QuietBrokenPipe quiet;
  impl_->redraw();
}

void ZoomWindow::show(const cv::Mat& picture) {
  QuietBrokenPipe quiet;
  impl_->standing_in = false;
  impl_->show(picture);
}

void ZoomWindow::show(const cv::Mat& picture, const std::vector<cv::Rect>& changed) {
  QuietBrokenPipe quiet;
  impl_->standing_in = false;
  impl_->show(picture, changed);
}

bool ZoomWindow::closed() const { return impl_->closed; }

ZoomWindow::End ZoomWindow::wait(int delay_ms) {
  QuietBrokenPipe quiet;
  return impl_->wait(delay_ms);
}
