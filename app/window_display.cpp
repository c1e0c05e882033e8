#include "app/window_display.h"

#include <cstdint>
#include <cstdio>
#include <iostream>

#include "app/canvas_size.h"
#include "window/board_layer_view.h"
#include "window/step_picture.h"
#include "window/window_pictures.h"
#include "window/zoom_window.h"

namespace {

// The key that steps the final window through the board layers of a map
// routed layer by layer: l (its X keysym).
const uint32_t kLayerKey = 0x6c;

const char kLostLine[] = "the connection to the display was lost: windows are not shown";

// The final window draws any crop of any level from an index of the
// routes, so its zoom is limited by nothing but the grid.
const int64_t kMaxZoomCanvasPixels = INT64_MAX;

ZoomView zoom_for(const Route& route, int node_x, int node_y, int window_size) {
  auto rule = [node_x, node_y](int size) {
    const CanvasSize c = window_canvas_size(size, node_x, node_y);
    return cv::Size(int(c.width), int(c.height));
  };
  return ZoomView(rule, window_size, route.grid_x, route.grid_y, kMaxZoomCanvasPixels);
}

}  // namespace

// The step window and the picture it shows, kept from step to step: each
// step redraws only what changed since the last.
struct WindowDisplay::Steps {
  StepPicture drawing;
  ZoomWindow window;
  std::string title;  // set only when it changes: each setting is a round of requests
  Steps(const Route& route, StepChangeFinder& changes, const std::string& title, ZoomView zoom)
      : drawing(first_step(route, changes)), window(title, std::move(zoom), draw()), title(title) {}
  static StepPicture first_step(const Route& route, StepChangeFinder& changes) {
    StepPicture picture(changes);
    picture.update(route);
    return picture;
  }
  ZoomWindow::DrawView draw() {
    return [this](int width, int height, cv::Rect view) -> const cv::Mat& {
      drawing.set_view(width, height, view);
      return drawing.picture();
    };
  }
};

WindowDisplay::WindowDisplay(int node_x, int node_y, int window_size, bool display_reachable)
    : node_x_(node_x), node_y_(node_y), window_size_(window_size),
      display_reachable_(display_reachable) {}

WindowDisplay::~WindowDisplay() = default;

std::string WindowDisplay::title(const Route& route) const {
  char text[100];
  std::snprintf(text, sizeof text, "Escape Route %dx%d-%dx%d", node_x_, node_y_, route.grid_x,
                route.grid_y);
  return text;
}

void WindowDisplay::step_through_layers(ZoomWindow& window, const Route& route, WindowPictures& pictures,
                                        BoardLayerPictures& layers) const {
  if (layers.layers() == 0) return;
  // 0: every layer; 1, 2, ...: that board layer alone. The zoom stays.
  auto shown = std::make_shared<int>(0);
  const std::string all = title(route);
  window.set_key_handler([&window, &pictures, &layers, shown, all](uint32_t keysym) {
    if (keysym != kLayerKey) return false;
    *shown = (*shown + 1) % (layers.layers() + 1);
    if (*shown == 0) {
      window.set_draw(pictures.draw());
      window.set_stand_in(pictures.stand_in());
      window.set_title(all);
    } else {
      window.set_draw(layers.draw(*shown));
      window.set_stand_in(ZoomWindow::StandIn());
      window.set_title(all + " layer " + std::to_string(*shown) + " of " + std::to_string(layers.layers()));
    }
    return true;
  });
}

void WindowDisplay::print_cost(double cost) {
  std::printf("\rPaused, cost = %lf", cost);
  std::fflush(stdout);
}

std::string WindowDisplay::canvas_problem_line() const {
  const CanvasSize c = window_canvas_size(window_size_, node_x_, node_y_);
  const std::string problem = canvas_problem(c, "the window", "--win-size");
  return problem.empty() ? problem : "cannot show the window: " + problem;
}

void WindowDisplay::set_nodes(int node_x, int node_y) {
  node_x_ = node_x;
  node_y_ = node_y;
}

void WindowDisplay::warn_once(const std::string& why) {
  if (!why.empty() && !warned_) std::cerr << why << std::endl;
  warned_ = warned_ || !why.empty();
}

void WindowDisplay::warn_if_canvas_unusable() { warn_once(canvas_problem_line()); }

// One line on standard error, once per run, when no window can be shown.
bool WindowDisplay::can_show() {
  std::string why = canvas_problem_line();
  if (why.empty() && (!display_reachable_ || !window_system_ready()))
    why = "no display available: windows are not shown";
  if (why.empty() && window_system_lost()) why = kLostLine;
  warn_once(why);
  return why.empty();
}

// A wait ended by a lost connection says so, once.
void WindowDisplay::note_if_lost() {
  if (window_system_lost()) warn_once(kLostLine);
}

void WindowDisplay::step(const Route& route, int delay) {
  // One search for the step's changes serves the cost line and the picture.
  changes_.find(route);
  print_cost(step_cost_.total(route, changes_));
  const bool shown = !steps_closed_ && can_show();
  if (shown) draw_step(route);
  changes_.finish(route);
  if (shown && steps_->window.wait(delay) == ZoomWindow::End::kClosed) {
    steps_closed_ = true;
    steps_.reset();
    note_if_lost();
  }
}

void WindowDisplay::draw_step(const Route& route) {
  if (!steps_) {
    steps_.reset(new Steps(route, changes_, title(route), zoom_for(route, node_x_, node_y_, window_size_)));
  } else {
    ZoomWindow& window = steps_->window;
    const std::string now = title(route);
    if (now != steps_->title) window.set_title(now);
    steps_->title = now;
    steps_->drawing.update(route);
    const cv::Rect before = window.zoom().view();
    window.zoom().set_grid(route.grid_x, route.grid_y);
    if (window.zoom().view() != before)
      window.redraw();
    else
      window.show(steps_->drawing.picture(), steps_->drawing.changed_area());
  }
}

void WindowDisplay::prepare_final(const Route& route) {
  if (final_pictures_ || !canvas_problem_line().empty() || !display_reachable_ || !window_system_ready() ||
      window_system_lost())
    return;
  // The step window, still open, becomes the final one at its zoom.
  ZoomView zoom = steps_ ? steps_->window.zoom() : zoom_for(route, node_x_, node_y_, window_size_);
  zoom.set_grid(route.grid_x, route.grid_y);
  final_pictures_.reset(new WindowPictures(route, std::move(zoom)));
}

void WindowDisplay::final(const Route& route, double cost) {
  print_cost(cost);
  if (!can_show()) return;
  prepare_final(route);
  {
    WindowPictures& pictures = *final_pictures_;
    if (steps_) {
      ZoomWindow& window = steps_->window;
      window.set_title(title(route));
      window.set_draw(pictures.draw());
      window.set_stand_in(pictures.stand_in());
      window.zoom().set_grid(route.grid_x, route.grid_y);
      pictures.draw_ahead(window.waker());
      BoardLayerPictures layers(route);
      step_through_layers(window, route, pictures, layers);
      window.redraw();  // at the step window's zoom: a stand-in while its level is drawn
      window.wait(0);
      steps_.reset();
    } else {
      ZoomWindow window(title(route), pictures.zoom(), pictures.draw());
      window.set_stand_in(pictures.stand_in());
      pictures.draw_ahead(window.waker());
      BoardLayerPictures layers(route);
      step_through_layers(window, route, pictures, layers);
      window.wait(0);
    }
  }
  // The window is gone; the drawing thread ends after its picture.
  final_pictures_.reset();
  note_if_lost();
}
