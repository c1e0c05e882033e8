/*
 * Produces the pixels of a crop in one of two ways. A canvas small enough to keep is drawn whole
 * once by picture() and then copied from; for a larger one render_by_index() looks up the blocks
 * of segments near the crop, draws those and lays the node layers on top. Both stores are filled
 * on demand from const methods, hence the mutable members: a once_flag guards the index, a mutex
 * and a condition variable guard the pictures. Until the exact pixels are quick to get, stand_in()
 * scales a kept picture instead.
 */
#include "window/route_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "view/drawing_geometry.h"
#include "view/visualization.h"
#include "window/crop_painter.h"
#include "window/node_layers.h"

using namespace drawing;

namespace {

// Pixels a drawn item reaches past the pixel of its grid point: a thick
// line's polygon and end circles (1), rounding of its outline (1).
const int kLineReach = 2;

}  // namespace

RouteView::RouteView(const Route& route, bool index_now)
    : route_(route), grid_x_(route.grid_x), grid_y_(route.grid_y), node_x_(route.node_x), node_y_(route.node_y),
      routes_(route.paths.size()) {
  if (index_now) build_index();
}

void RouteView::build_index() const {
  std::call_once(index_once_, [this] {
    index_paths();
    // Set only after index_paths() has filled both vectors, so a thread that sees true in ready()
    // does not have to wait for the build.
    index_built_ = true;
  });
}

void RouteView::index_paths() const {
  const Route& route = route_;
  const int64_t ids = drawn_ids(route);
  first_segment_.reserve(size_t(ids) + 1);
  std::vector<Box> blocks;
  uint64_t segments = 0;
  Box box{0, 0, 0, 0};
  for (int64_t id = 0; id < ids; ++id) {
    // Pushed before the test for a route, so the vector stays indexed by id. An id without a route
    // gets the same start as the next one: routes of 100, 0 and 30 segments give 0, 100, 100 and,
    // with the total, 130.
    first_segment_.push_back(segments);
    if (!has_route(route, id)) continue;
    const Path& path = route.paths[size_t(id)];
    auto it = path.begin();
    // Steps through neighbouring points, so n points count n - 1 segments. The first point is read
    // before any test for the end, which relies on has_route() having ruled out an empty path.
    for (Vertex p = *it++; it != path.end(); p = *it++, ++segments) {
      const Vertex& q = *it;
      const Box s{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
      // A multiple of kBlockSegments opens a new block, and the box gathered so far is complete,
      // except at segment 0, where there is none. With 130 segments, boxes are stored at 64 and
      // 128, and the last one, of 2 segments, after the loop.
      if (segments % kBlockSegments == 0) {
        if (segments > 0) blocks.push_back(box);
        box = s;
      } else {
        box = box.joined(s);
      }
    }
  }
  if (segments > 0) blocks.push_back(box);
  // The total closes the list, so first_segment_[id + 1] exists for the last id too and the search
  // in render_by_index() finds an upper end.
  first_segment_.push_back(segments);
  blocks.shrink_to_fit();
  levels_.push_back(std::move(blocks));
  // Each round divides the count by kFanOut, rounding up: 40 blocks give 3 boxes, then 1. Without
  // segments, levels_ keeps a single empty level.
  while (levels_.back().size() > 1) {
    const std::vector<Box>& below = levels_.back();
    std::vector<Box> level((below.size() + kFanOut - 1) / kFanOut);
    for (size_t g = 0; g < level.size(); ++g) {
      level[g] = below[g * kFanOut];
      for (size_t k = g * kFanOut + 1; k < std::min(below.size(), (g + 1) * kFanOut); ++k)
        level[g] = level[g].joined(below[k]);
    }
    // Must come after the last use of `below`: growing levels_ can move its elements and leave
    // that reference dangling.
    levels_.push_back(std::move(level));
  }
}

size_t RouteView::memory_bytes() const {
  // Without this an index not yet asked for would be counted as empty.
  build_index();
  size_t bytes = sizeof(*this) + first_segment_.capacity() * sizeof(first_segment_[0]);
  for (const std::vector<Box>& level : levels_) bytes += level.capacity() * sizeof(Box);
  return bytes;
}

void RouteView::blocks_meeting(const Box& area, std::vector<uint32_t>& found) const {
  // Depth first from the top box, children in order: the blocks come out
  // in order.
  struct Entry {
    size_t level, index;
  };
  std::vector<Entry> stack;
  // A route without segments has no top box to start from.
  if (levels_[0].empty()) return;
  stack.push_back({levels_.size() - 1, 0});
  while (!stack.empty()) {
    const Entry e = stack.back();
    stack.pop_back();
    // A box that misses the area drops everything under it, since it encloses all its children.
    if (!levels_[e.level][e.index].meets(area)) continue;
    if (e.level == 0) {
      found.push_back(uint32_t(e.index));
      continue;
    }
    const size_t first = e.index * kFanOut, last = std::min(levels_[e.level - 1].size(), first + kFanOut);
    // Pushed last to first, so that the lowest index is popped first; render_by_index() needs the
    // blocks in rising order. Testing k before lowering it keeps the unsigned counter from
    // wrapping when first is 0.
    for (size_t k = last; k-- > first;) stack.push_back({e.level - 1, k});
  }
}

std::shared_ptr<const cv::Mat> RouteView::picture(int canvas_width, int canvas_height) const {
  const std::pair<int, int> key(canvas_width, canvas_height);
  std::unique_lock<std::mutex> lock(pictures_mutex_);
  // A picture another thread is drawing is waited for, not drawn twice.
  pictures_drawn_.wait(lock, [&] { return !drawing_.count(key); });
  // Looked up only after the wait: the other thread may have stored the picture, or failed, in
  // which case this one draws it.
  auto it = pictures_.find(key);
  if (it != pictures_.end()) return it->second;
  drawing_.insert(key);
  // The entry in drawing_ holds the claim from here on, so other canvases, ready() and stand_in()
  // need not wait out the drawing.
  lock.unlock();
  std::shared_ptr<const cv::Mat> drawn;
  try {
    Visualization vis(canvas_width, canvas_height);
    // The drawing only reads the route; it is handed over without ownership.
    vis.draw_route(std::shared_ptr<Route>(std::shared_ptr<Route>(), const_cast<Route*>(&route_)));
    drawn = std::make_shared<const cv::Mat>(vis.canvas);
  } catch (...) {
    // The claim is withdrawn and the waiters woken before the exception goes on; otherwise they
    // would wait for this canvas for ever.
    lock.lock();
    drawing_.erase(key);
    pictures_drawn_.notify_all();
    throw;
  }
  lock.lock();
  drawing_.erase(key);
  pictures_.emplace(key, drawn);
  pictures_drawn_.notify_all();
  return drawn;
}

void RouteView::draw_picture(int canvas_width, int canvas_height) const {
  if (kept_whole(canvas_width, canvas_height)) picture(canvas_width, canvas_height);
}

size_t RouteView::picture_bytes() const {
  std::lock_guard<std::mutex> lock(pictures_mutex_);
  size_t bytes = 0;
  for (const auto& kv : pictures_) bytes += kv.second->total() * kv.second->elemSize();
  return bytes;
}

bool RouteView::ready(int canvas_width, int canvas_height) const {
  if (!kept_whole(canvas_width, canvas_height)) return index_built_;
  std::lock_guard<std::mutex> lock(pictures_mutex_);
  return pictures_.count(std::make_pair(canvas_width, canvas_height)) > 0;
}

bool RouteView::stand_in(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const {
  std::shared_ptr<const cv::Mat> nearest;
  {
    // Held only for the choice: the shared pointer keeps the picture alive while it is scaled
    // without the lock.
    std::lock_guard<std::mutex> lock(pictures_mutex_);
    double best = 0;
    for (const auto& kv : pictures_) {
      // Scales apart on a log scale; of two as near, the larger (sharper).
      const double apart = std::abs(std::log2(double(kv.first.first) / canvas_width));
      // Distances within 1e-9 count as equal, so rounding in the logarithm does not settle a tie.
      // For a canvas 520 wide, kept widths 260 and 1040 are both one doubling away, and 1040 is
      // taken.
      if (!nearest || apart < best - 1e-9 || (apart < best + 1e-9 && kv.first.first > nearest->cols)) {
        nearest = kv.second;
        best = apart;
      }
    }
  }
  if (!nearest) return false;
  // Canvas pixel u of the view stands where pixel (u + 1/2) a - 1/2 of the
  // kept picture does, a the ratio of the two canvases' sides.
  const double ax = double(nearest->cols) / canvas_width, ay = double(nearest->rows) / canvas_height;
  // For a canvas 1300 wide and a picture 650 wide, ax is 0.5, and a view starting at x = 100
  // starts at 100.5 * 0.5 - 0.5 = 49.75 in the picture. At equal sizes the shift is view.x itself.
  const cv::Matx23d to_kept(ax, 0, (view.x + 0.5) * ax - 0.5, 0, ay, (view.y + 0.5) * ay - 0.5);
  // The matrix already leads from output to source pixels; WARP_INVERSE_MAP keeps OpenCV from
  // inverting it.
  cv::warpAffine(*nearest, out, to_kept, view.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                 cv::BORDER_CONSTANT, kWhite);
  return true;
}

bool RouteView::route_unchanged() const {
  return route_.grid_x == grid_x_ && route_.grid_y == grid_y_ && route_.node_x == node_x_ &&
         route_.node_y == node_y_ && route_.paths.size() == routes_;
}

void RouteView::render(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const {
  assert(route_unchanged());
  if (kept_whole(canvas_width, canvas_height)) {
    (*picture(canvas_width, canvas_height))(view).copyTo(out);
    return;
  }
  render_by_index(canvas_width, canvas_height, view, out);
}

void RouteView::render_by_index(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const {
  build_index();
  out.create(view.size(), CV_8UC3);
  out.setTo(kWhite);
  const Route& route = route_;
  // Comes after the fill, so a route without a grid gives a white crop, not old pixels.
  if (route.grid_x < 1 || route.grid_y < 1) return;
  const PixelScale s = PixelScale::of(canvas_width, canvas_height, route.grid_x, route.grid_y);
  const int thickness = s.line_thickness();
  CropPainter painter(cv::Size(canvas_width, canvas_height), view, out);
  const int right = view.x + view.width - 1, bottom = view.y + view.height - 1;

  // Routes: the segments of the blocks behind the view, in node-id order.
  Box area;
  grid_span(view.x, right, kLineReach, s.sx, s.ox, area.x0, area.x1);
  grid_span(view.y, bottom, kLineReach, s.sy, s.oy, area.y0, area.y1);
  std::vector<uint32_t> blocks;
  blocks_meeting(area, blocks);
  // Moves only forward, as the blocks come in rising order. With starts 0, 100, 100, 130 and block
  // 2, the search for segment 128 stops at 130 and gives id 2, passing over the empty route 1.
  size_t id = 0;
  // Points are read in order: the cursor stands at the point after the last
  // segment read, and is moved only when a block starts elsewhere.
  size_t cursor_id = SIZE_MAX, cursor_k = 0;
  Path::const_iterator cursor;
  for (uint32_t b : blocks) {
    const uint64_t first = uint64_t(b) * kBlockSegments;
    // The last block may be short: of 130 segments, block 2 holds 128 and 129.
    const uint64_t last = std::min(first + kBlockSegments, first_segment_.back());
    // The route holding segment `first`: the last one starting at or before it.
    if (first_segment_[id + 1] <= first)
      id = size_t(std::upper_bound(first_segment_.begin() + id, first_segment_.end(), first) -
                  first_segment_.begin()) - 1;
    for (uint64_t g = first; g < last; ++g) {
      while (first_segment_[id + 1] <= g) ++id;
      const Path& path = route.paths[id];
      const size_t k = size_t(g - first_segment_[id]);
      if (cursor_id != id || cursor_k != k) {
        cursor = path.at(k);
        cursor_id = id;
      }
      const Vertex p = *cursor;
      ++cursor;
      // Noted before the test below, so a segment skipped there still leaves the record in step
      // with the cursor.
      cursor_k = k + 1;
      const Vertex& q = *cursor;
      // A block's box can meet the area while many of its segments lie outside.
      if (std::max(p.x, q.x) < area.x0 || std::min(p.x, q.x) > area.x1 || std::max(p.y, q.y) < area.y0 ||
          std::min(p.y, q.y) > area.y1)
        continue;
      painter.set_colour(route_colour(route, int64_t(id), path));
      painter.line(s.pixel(p.x, p.y), s.pixel(q.x, q.y), thickness);
    }
  }

  // Runs even when no block was found, since squares and dots can lie where no route passes.
  draw_node_layers(route, s, painter);
}
