#include "view/visualization.h"

#include "view/thin_line.h"

#include <algorithm>
#include <vector>

#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

const cv::Scalar kWhite(255, 255, 255);
const cv::Scalar kSideRoute(250, 250, 0);
const cv::Scalar kRoute(0, 250, 0);
const cv::Scalar kRoutedNode(200, 75, 75);
const cv::Scalar kUnroutedNode(200, 0, 0);
const cv::Scalar kBorderDot(200, 0, 0);
const int kLineType = 8;

// Maps grid positions (possibly fractional) to pixels: each grid point
// stands in the centre of a cell of sx by sy pixels.
struct PixelScale {
  double sx, sy;
  int ox, oy;
  int width, height;

  cv::Point pixel(double x, double y) const {
    return cv::Point(truncate(x * sx) + ox, truncate(y * sy) + oy);
  }
  // Truncates toward zero; positions of a hand-made route far outside the
  // grid saturate instead of overflowing the pixel type.
  static int truncate(double v) {
    const double limit = 1 << 29;
    return int(std::min(std::max(v, -limit), limit));
  }
  // Squares and dots are kept on the canvas; the upper limit is the size
  // itself, as the picture format has always had it.
  cv::Point clamped(double x, double y) const {
    cv::Point p = pixel(x, y);
    p.x = std::min(std::max(p.x, 0), width);
    p.y = std::min(std::max(p.y, 0), height);
    return p;
  }
};

// Calls dot(v) for the v in [first, last] at which truncate(v * scale)
// changes: the values skipped would draw the very same dot again. A grid
// of millions of points per side thus costs one dot per pixel, not one per
// point, and every pixel comes out as if each point had been drawn.
template <class Dot>
void for_each_pixel_step(int first, int last, double scale, Dot dot) {
  auto pixel_of = [scale](int64_t v) { return PixelScale::truncate(double(v) * scale); };
  for (int64_t v = first; v <= last;) {
    dot(int(v));
    int p = pixel_of(v);
    int64_t next = v + 1;
    if (scale < 1.0) {
      next = std::max<int64_t>(v + 1, int64_t(double(p + 1) / scale) - 1);
      while (next > v + 1 && pixel_of(next - 1) > p) --next;
      while (next <= last && pixel_of(next) <= p) ++next;
    }
    v = next;
  }
}

bool has_route(const Route& route, int id) {
  return id < int(route.paths.size()) && route.paths[id].size() >= 2;
}

// Calls draw(path, colour) for every node's route in drawing order (i outer,
// j inner). Only node ids that have a path slot are visited, so a route
// holding fewer paths than its node counts need is never read past its end.
template <class Draw>
void for_each_route(const Route& route, Draw draw) {
  const int nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route._node2id(i, j);
      if (!has_route(route, id)) continue;
      const Path& path = route.paths[id];
      int last_x = path.back().x;
      draw(path, (last_x == 0 || last_x == route.grid_x - 1) ? kSideRoute : kRoute);
    }
}

// The route lines at thickness 1, pixel for pixel as one cv::line call per
// segment draws them. A segment that maps to the same two pixels as the one
// before it in its route, or to the one pixel that segment ended on, would
// set the same pixels to the same colour again and is skipped: where cells
// are far below a pixel, most segments are such repeats.
void draw_thin_routes(const Route& route, const PixelScale& s, cv::Mat& canvas) {
  ThinLinePainter painter(canvas, 0, canvas.rows);
  for_each_route(route, [&](const Path& path, const cv::Scalar& colour) {
    painter.set_colour(colour);
    cv::Point from = s.pixel(path[0].x, path[0].y);
    cv::Point last_from(-1, -1), last_to(-1, -1);  // nothing drawn yet
    for (size_t k = 1; k < path.size(); ++k) {
      const cv::Point to = s.pixel(path[k].x, path[k].y);
      const bool repeat = (from == last_from && to == last_to) ||
                          (from == to && to == last_to && painter.inside(to));
      if (!repeat) painter.draw(from, to);
      last_from = from;
      last_to = to;
      from = to;
    }
  });
}

}  // namespace

Visualization::Visualization(int w, int h)
    : width(w), height(h), canvas(h, w, CV_8UC3, kWhite) {}

void Visualization::draw_grid(int, int) {}

void Visualization::draw_route(std::shared_ptr<Route> route) {
  if (!route || route->grid_x < 1 || route->grid_y < 1) return;
  PixelScale s;
  s.sx = double(width) / route->grid_x;
  s.sy = double(height) / route->grid_y;
  s.ox = int(0.5 * s.sx);
  s.oy = int(0.5 * s.sy);
  s.width = width;
  s.height = height;
  const int thickness = s.sx >= 3.0 ? 2 : 1;
  const int nx = std::max(route->node_x, 0), ny = std::max(route->node_y, 0);

  if (thickness == 1) {
    draw_thin_routes(*route, s, canvas);
  } else {
    for_each_route(*route, [&](const Path& path, const cv::Scalar& colour) {
      for (size_t k = 1; k < path.size(); ++k)
        cv::line(canvas, s.pixel(path[k - 1].x, path[k - 1].y), s.pixel(path[k].x, path[k].y),
                 colour, thickness, kLineType, 0);
    });
  }

  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      int id = route->_node2id(i, j);
      if (id >= int(route->paths.size())) continue;
      int gx, gy;
      route->_node2grid(i, j, gx, gy);
      const cv::Scalar& colour = has_route(*route, id) ? kRoutedNode : kUnroutedNode;
      cv::rectangle(canvas, s.clamped(gx - 0.2, gy - 0.2), s.clamped(gx + 0.2, gy + 0.2), colour,
                    -1, kLineType, 0);
    }

  const int radius = int(std::min(s.sx, s.sy) * 0.2);
  auto dot = [&](int x, int y) {
    cv::circle(canvas, s.clamped(x, y), radius, kBorderDot, -1, kLineType, 0);
  };
  dot(0, 0);
  for_each_pixel_step(1, route->grid_x - 2, s.sx, [&](int x) {
    dot(x, 0);
    dot(x, route->grid_y - 1);
  });
  for_each_pixel_step(1, route->grid_y - 2, s.sy, [&](int y) {
    dot(0, y);
    dot(route->grid_x - 1, y);
  });
}

void Visualization::show(const char* title, int delay) {
  cv::namedWindow(title, cv::WINDOW_AUTOSIZE);
  cv::imshow(title, canvas);
  cv::waitKey(delay);
}

bool Visualization::save(const char* file_name) {
  try {
    return cv::imwrite(file_name, canvas, std::vector<int>());
  } catch (const cv::Exception&) {
    // An extension the image library does not know ends here, not in an
    // uncaught exception; the caller reports the failure.
    return false;
  }
}

bool Visualization::encode(const char* file_name, std::vector<uchar>& bytes) const {
  try {
    // The encoder is chosen from the whole name exactly as imwrite chooses it.
    return cv::imencode(file_name, canvas, bytes, std::vector<int>());
  } catch (const cv::Exception&) {
    return false;
  }
}
