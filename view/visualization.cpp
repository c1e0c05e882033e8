#include "view/visualization.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "model/threads/helper_thread.h"
#include "model/threads/usable_threads.h"
#include "view/box_fill.h"
#include "view/drawing_geometry.h"
#include "view/thin_line.h"

namespace {

using namespace drawing;
// Route colours (drawing_geometry.h) are never white: the second drawing
// thread's pixels are told from its white background by that
// (draw_all_thin_routes).
const int kLineType = 8;

// The node ids drawn: i * node_y + j for i < node_x, j < node_y, which is
// 0 .. node_x * node_y - 1 in the order of the (i, j) loops, cut at the
// number of paths held so that a route holding fewer paths than its node
// counts need is never read past its end.
int64_t drawn_ids(const Route& route) {
  const int64_t nx = std::max(route.node_x, 0), ny = std::max(route.node_y, 0);
  return std::min(nx * ny, int64_t(route.paths.size()));
}

// Calls draw(path, colour) for the routes of node ids [first, last) that
// have one, in id order, which is the drawing order.
template <class Draw>
void for_each_route(const Route& route, int64_t first, int64_t last, Draw draw) {
  for (int64_t id = first; id < last; ++id) {
    // Each path's points live in their own block: fetching the next one's
    // first steps early hides most of the wait for them.
    if (id + 1 < last && route.paths[size_t(id + 1)].storage())
      __builtin_prefetch(route.paths[size_t(id + 1)].storage());
    if (!has_route(route, id)) continue;
    const Path& path = route.paths[size_t(id)];
    draw(path, route_colour(route, id, path));
  }
}

// Pixel columns (or rows) of the grid coordinates 0 .. size - 1, looked up
// instead of computed: the same numbers as PixelScale::pixel, a table read
// instead of a multiplication and conversion per vertex. Coordinates off
// the grid, and grids too large for a table, use the formula.
class PixelTable {
 public:
  PixelTable(int size, double scale, int offset) : scale_(scale), offset_(offset) {
    if (size <= kMaxEntries)
      for (int v = 0; v < size; ++v) table_.push_back(PixelScale::truncate(double(v) * scale) + offset);
  }
  int operator()(int v) const {
    return unsigned(v) < table_.size() ? table_[unsigned(v)] : PixelScale::truncate(double(v) * scale_) + offset_;
  }

 private:
  static const int kMaxEntries = 1 << 22;
  std::vector<int> table_;
  double scale_;
  int offset_;
};

// The route lines of node ids [first, last) at thickness 1, pixel for pixel
// as one cv::line call per segment draws them. A segment that maps to the
// same two pixels as the one before it in its route, or to the one pixel
// that segment ended on, would set the same pixels to the same colour again
// and is skipped: where cells are far below a pixel, most segments are such
// repeats.
void draw_thin_routes(const Route& route, const PixelScale& s, int64_t first, int64_t last, cv::Mat& canvas) {
  const PixelTable column(route.grid_x, s.sx, s.ox), row(route.grid_y, s.sy, s.oy);
  ThinLinePainter painter(canvas);
  std::vector<cv::Point> pixels;
  for_each_route(route, first, last, [&](const Path& path, const cv::Scalar& colour) {
    // The pixels first, in a loop of their own without branches on the
    // drawing, then the segments between them.
    const size_t n = path.size();
    pixels.resize(n);
    size_t at = 0;
    for (const Vertex& v : path) pixels[at++] = cv::Point(column(v.x), row(v.y));
    painter.set_colour(colour);
    cv::Point last_from(-1, -1), last_to(-1, -1);  // nothing drawn yet
    for (size_t k = 1; k < n; ++k) {
      const cv::Point from = pixels[k - 1], to = pixels[k];
      const bool repeat = (from == last_from && to == last_to) ||
                          (from == to && to == last_to && painter.inside(to));
      if (!repeat) painter.draw(from, to);
      last_from = from;
      last_to = to;
    }
  });
}

// Below this many segments a second thread costs more than it saves.
const int64_t kSegmentsForTwoThreads = 20000;
// Above this many bytes the second canvas is not worth its memory.
const size_t kMaxSecondCanvasBytes = size_t(256) << 20;

// The first id of the later half of the segments: the two threads' shares
// (both threads do nothing but draw while they run side by side).
int64_t middle_by_segments(const Route& route, int64_t ids, int64_t total) {
  int64_t seen = 0, id = 0;
  for (; id < ids && seen * 2 < total; ++id) seen += int64_t(route.paths[size_t(id)].size());
  return id;
}

// Copies every pixel of `later` that is not white onto `canvas`. Most of a
// picture is white: eight pixels (24 bytes) at a time are skipped when all
// their bytes are 255.
void overlay(const cv::Mat& later, cv::Mat& canvas) {
  const uint64_t kAllWhite = ~uint64_t(0);
  for (int y = 0; y < canvas.rows; ++y) {
    const uchar* from = later.ptr<uchar>(y);
    uchar* to = canvas.ptr<uchar>(y);
    const int bytes = 3 * canvas.cols;
    int x = 0;
    for (; x + 24 <= bytes; x += 24) {
      uint64_t w[3];
      std::memcpy(w, from + x, 24);
      if ((w[0] & w[1] & w[2]) == kAllWhite) continue;
      for (int p = x; p < x + 24; p += 3)
        if ((from[p] & from[p + 1] & from[p + 2]) != 255) std::memcpy(to + p, from + p, 3);
    }
    for (; x < bytes; x += 3)
      if ((from[x] & from[x + 1] & from[x + 2]) != 255) std::memcpy(to + x, from + x, 3);
  }
}

// All route lines at thickness 1. With enough segments, two threads share
// them: this thread draws the earlier routes onto the canvas, a second one
// the later routes onto a white canvas of its own, which is then laid over
// the canvas. Route colours are never white, so the second canvas's
// non-white pixels are exactly the pixels its routes set, and each of them
// was last set by a later route than any pixel of the first share: the
// picture is the one drawn by a single thread in order.
void draw_all_thin_routes(const Route& route, const PixelScale& s, cv::Mat& canvas) {
  const int64_t ids = drawn_ids(route);
  int64_t segments = 0;
  for (int64_t id = 0; id < ids; ++id) segments += int64_t(route.paths[size_t(id)].size());
  const size_t canvas_bytes = canvas.total() * canvas.elemSize();
  if (segments < kSegmentsForTwoThreads || canvas_bytes > kMaxSecondCanvasBytes || usable_threads() < 2) {
    draw_thin_routes(route, s, 0, ids, canvas);
    return;
  }
  const int64_t middle = middle_by_segments(route, ids, segments);
  // Declared before the thread that draws onto it, so that it outlives it.
  cv::Mat later;
  HelperThread second;
  try {
    later.create(canvas.size(), CV_8UC3);
    later.setTo(kWhite);
    second.start([&] { draw_thin_routes(route, s, middle, ids, later); });
  } catch (const std::exception&) {
    // No memory for the second canvas or no thread: one thread draws all.
    draw_thin_routes(route, s, 0, ids, canvas);
    return;
  }
  // A throw here waits for the second thread; one there is thrown by join().
  draw_thin_routes(route, s, 0, middle, canvas);
  second.join();
  overlay(later, canvas);
}

}  // namespace

Visualization::Visualization(int w, int h)
    : width(w), height(h), canvas(h, w, CV_8UC3, kWhite) {}

void Visualization::draw_grid(int, int) {}

void Visualization::draw_route(std::shared_ptr<Route> route) {
  if (!route || route->grid_x < 1 || route->grid_y < 1) return;
  const PixelScale s = PixelScale::of(width, height, route->grid_x, route->grid_y);
  const int thickness = s.line_thickness();
  const int64_t ids = drawn_ids(*route);

  if (thickness == 1) {
    draw_all_thin_routes(*route, s, canvas);
  } else {
    for_each_route(*route, 0, ids, [&](const Path& path, const cv::Scalar& colour) {
      auto it = path.begin();
      for (Vertex a = *it++; it != path.end(); a = *it++)
        cv::line(canvas, s.pixel(a.x, a.y), s.pixel(it->x, it->y), colour, thickness, kLineType, 0);
    });
  }

  for (int64_t id = 0; id < ids; ++id) {
    int i, j;
    route->_id2node(int(id), i, j);
    const cv::Scalar* colour = node_colour(*route, id);
    if (!colour) continue;
    cv::Point from, to;
    node_square(*route, s, i, j, from, to);
    fill_box(canvas, from, to, *colour);
  }

  const int radius = s.dot_radius();
  for_each_border_dot(s, route->grid_x, route->grid_y, [&](cv::Point p) {
    cv::circle(canvas, p, radius, kBorderDot, -1, kLineType, 0);
  });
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
