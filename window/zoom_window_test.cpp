// The window's wiring of input to zoom, stand-ins and waits, on a real
// (virtual) X server: DISPLAY must name one (the test runs under
// with_xvfb.sh). A second connection, as another client would, sends the
// window its events, destroys it, kills its connection, and reads back what
// it shows.
#include "window/zoom_window.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

// Another client of the same display.
class Client {
 public:
  Client() : c_(xcb_connect(nullptr, nullptr)) {
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~Client() { xcb_disconnect(c_); }

  // The top-level window of that title (0 when none comes within 5 s):
  // the server may handle the window's requests after this client's.
  xcb_window_t find(const std::string& title) {
    for (int tries = 0; tries < 500; ++tries) {
      if (xcb_window_t w = find_now(title)) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  xcb_window_t find_now(const std::string& title) {
    xcb_window_t found = 0;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr);
    if (tree == nullptr) return 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int k = 0; k < xcb_query_tree_children_length(tree) && found == 0; ++k) {
      xcb_get_property_reply_t* name = xcb_get_property_reply(
          c_, xcb_get_property(c_, 0, children[k], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
      if (name != nullptr &&
          std::string(static_cast<const char*>(xcb_get_property_value(name)),
                      size_t(xcb_get_property_value_length(name))) == title)
        found = children[k];
      std::free(name);
    }
    std::free(tree);
    return found;
  }

  // Button, motion and key events share one layout (xcb_button_press_event_t).
  void input(uint8_t type, xcb_window_t w, uint8_t detail, int x, int y, uint16_t state = 0,
             xcb_timestamp_t time = 0) {
    xcb_button_press_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = type;
    e.detail = detail;
    e.time = time;
    e.event = w;
    e.event_x = int16_t(x);
    e.event_y = int16_t(y);
    e.state = state;
    send(w, &e);
  }
  void button(xcb_window_t w, xcb_button_t detail, int x, int y, xcb_timestamp_t time = 0) {
    input(XCB_BUTTON_PRESS, w, detail, x, y, 0, time);
  }
  void drag_to(xcb_window_t w, int x, int y) { input(XCB_MOTION_NOTIFY, w, 0, x, y, XCB_BUTTON_MASK_1); }
  void key(xcb_window_t w) { input(XCB_KEY_PRESS, w, 65, 0, 0); }
  // The window manager's close request.
  void ask_to_close(xcb_window_t w) {
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    send(w, &e);
  }
  void destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    xcb_aux_sync();
  }
  void kill_owner(xcb_window_t w) {
    xcb_kill_client(c_, w);
    xcb_aux_sync();
  }
  // Whether the window's pixel (10, 10) shows that colour (B, G, R) within
  // 2 s: the server may handle the window's drawing after this client's
  // first look.
  bool shows(xcb_window_t w, cv::Vec3b colour) {
    for (int tries = 0; tries < 200; ++tries) {
      if (pixel(w, 10, 10) == colour) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The colour (B, G, R) of a pixel of a window.
  cv::Vec3b pixel(xcb_window_t w, int x, int y) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr);
    cv::Vec3b bgr(0, 0, 0);
    if (image != nullptr) {
      const uint8_t* p = xcb_get_image_data(image);  // B, G, R, unused on this server
      bgr = cv::Vec3b(p[0], p[1], p[2]);
      std::free(image);
    }
    return bgr;
  }

 private:
  template <typename Event>
  void send(xcb_window_t w, const Event* e) {
    char event[32];
    std::memset(event, 0, sizeof event);
    std::memcpy(event, e, sizeof *e);
    xcb_send_event(c_, 0, w, 0, event);  // no mask: to the window's own client
    xcb_aux_sync();
  }
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
  }
  // Every request so far has been handled by the server.
  void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_screen_t* screen_;
};

// Records what the window asks to be drawn; draws one colour.
struct Recorder {
  cv::Size canvas;
  cv::Rect view;
  cv::Mat picture;
  cv::Scalar colour{255, 255, 255};
  int draws = 0;
  ZoomWindow::DrawView draw() {
    return [this](int width, int height, cv::Rect v) -> const cv::Mat& {
      ++draws;
      canvas = cv::Size(width, height);
      view = v;
      picture = cv::Mat(v.size(), CV_8UC3, colour);
      return picture;
    };
  }
};

ZoomView square_zoom() {
  return ZoomView([](int size) { return cv::Size(size, size); }, 200, 101, 101, int64_t(1) << 30);
}

class ZoomWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_system_ready()) << "no X display"; }
  Client client;
};

TEST_F(ZoomWindowTest, InputZoomsPansAndResets) {
  Recorder r;
  ZoomWindow window("Escape Route 1x1-3x3", square_zoom(), r.draw());
  const xcb_window_t w = client.find("Escape Route 1x1-3x3");
  ASSERT_NE(w, 0u);
  EXPECT_EQ(r.view, cv::Rect(0, 0, 200, 200));

  client.button(w, 4, 50, 60);
  client.button(w, 4, 50, 60);  // two notches at once: one drawing, of level 2
  EXPECT_EQ(window.wait(50), ZoomWindow::End::kDelay);
  EXPECT_EQ(r.canvas, cv::Size(800, 800));
  EXPECT_EQ(r.draws, 2);
  const cv::Rect zoomed = r.view;
  EXPECT_EQ(zoomed, window.zoom().view());
  ZoomView expected = square_zoom();
  expected.wheel(2 * ZoomView::kNotch, cv::Point(50, 60));
  EXPECT_EQ(zoomed, expected.view());

  client.button(w, 1, 100, 100, 1000);
  client.drag_to(w, 90, 80);
  window.wait(50);
  EXPECT_EQ(r.view, zoomed + cv::Point(10, 20));

  // Two presses 60 ms apart at nearly one place; a third later press after
  // them is a press again.
  client.button(w, 1, 5, 5, 5000);
  client.button(w, 1, 7, 6, 5060);
  window.wait(50);
  EXPECT_EQ(r.canvas, cv::Size(200, 200));
  EXPECT_EQ(r.view, cv::Rect(0, 0, 200, 200));

  client.button(w, 5, 50, 60);  // the wheel towards the user, at the least zoom: nothing to do
  const int draws = r.draws;
  window.wait(20);
  EXPECT_EQ(r.draws, draws);
}

TEST_F(ZoomWindowTest, WaitsEndByDelayOrKey) {
  Recorder r;
  ZoomWindow window("t", square_zoom(), r.draw());
  const xcb_window_t w = client.find("t");
  ASSERT_NE(w, 0u);
  EXPECT_EQ(window.wait(5), ZoomWindow::End::kDelay);

  client.key(w);
  EXPECT_EQ(window.wait(0), ZoomWindow::End::kKey);
  EXPECT_FALSE(window.closed());
}

// Asked to close, or destroyed by another client: the wait ends, the
// window counts as closed and waits no more; the connection stays.
TEST_F(ZoomWindowTest, AClosedOrDestroyedWindowEndsTheWait) {
  const struct {
    const char* title;
    void (Client::*go)(xcb_window_t);
  } cases[] = {{"asked to close", &Client::ask_to_close}, {"destroyed", &Client::destroy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Recorder r;
    ZoomWindow window(c.title, square_zoom(), r.draw());
    const xcb_window_t w = client.find(c.title);
    ASSERT_NE(w, 0u);
    (client.*c.go)(w);
    EXPECT_EQ(window.wait(0), ZoomWindow::End::kClosed);
    EXPECT_TRUE(window.closed());
    EXPECT_EQ(window.wait(0), ZoomWindow::End::kClosed);  // no wait on a closed window
    EXPECT_FALSE(window_system_lost());
  }
}

// The window shows white, never black, and then the drawn picture; a
// stand-in stays until a waker call, from another thread, once the exact
// picture can be drawn.
TEST_F(ZoomWindowTest, StandInIsReplacedWhenWoken) {
  Recorder r;
  r.colour = cv::Scalar(255, 0, 0);  // blue: the exact picture
  ZoomWindow window("stand-in", square_zoom(), r.draw());
  const xcb_window_t w = client.find("stand-in");
  ASSERT_NE(w, 0u);
  window.wait(20);
  EXPECT_TRUE(client.shows(w, cv::Vec3b(255, 0, 0)));

  cv::Mat red;
  bool exact_ready = false;
  window.set_stand_in([&](int, int, cv::Rect view) -> const cv::Mat* {
    if (exact_ready) return nullptr;
    red = cv::Mat(view.size(), CV_8UC3, cv::Scalar(0, 0, 255));
    return &red;
  });
  client.button(w, 4, 100, 100);
  const int draws = r.draws;
  window.wait(50);
  EXPECT_EQ(r.draws, draws);
  EXPECT_TRUE(client.shows(w, cv::Vec3b(0, 0, 255)));

  // The exact picture's colour changes with the level; set before the wake.
  r.colour = cv::Scalar(0, 255, 0);
  std::function<void()> wake = window.waker();
  std::thread drawer([&] {
    exact_ready = true;
    wake();
  });
  drawer.join();
  window.wait(100);
  EXPECT_EQ(r.draws, draws + 1);
  EXPECT_EQ(r.canvas, cv::Size(400, 400));
  EXPECT_TRUE(client.shows(w, cv::Vec3b(0, 255, 0)));

  // A wake with no stand-in shown draws nothing.
  wake();
  window.wait(50);
  EXPECT_EQ(r.draws, draws + 1);
}

// Last: the connection stays lost for the rest of the process.
TEST_F(ZoomWindowTest, ALostConnectionEndsEveryWait) {
  Recorder r;
  ZoomWindow window("killed", square_zoom(), r.draw());
  const xcb_window_t w = client.find("killed");
  ASSERT_NE(w, 0u);
  client.kill_owner(w);
  // Requests written to the closed connection before the window learns of
  // it raise no SIGPIPE that would end the process.
  window.set_title("killed, retitled");
  window.redraw();
  EXPECT_EQ(window.wait(0), ZoomWindow::End::kClosed);
  EXPECT_TRUE(window_system_lost());

  const int draws = r.draws;
  ZoomWindow later("later", square_zoom(), r.draw());
  EXPECT_TRUE(later.closed());
  EXPECT_EQ(later.wait(0), ZoomWindow::End::kClosed);
  EXPECT_EQ(r.draws, draws);  // nothing drawn for a window that cannot be shown
}

}  // namespace
