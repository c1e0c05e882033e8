// An index of one solution's route segments by area, so that a window onto
// the picture of any size is drawn at the cost of what it shows.
//
// render() gives, pixel for pixel, the crop `view` of the picture that
// Visualization(canvas_width, canvas_height) + draw_route(route) makes.
//
// The index: the routes' segments, one route after another in node-id
// order, are cut into blocks of kBlockSegments, and each block keeps the box
// of grid points it spans (16 bytes); boxes of kFanOut consecutive blocks are
// boxed again, level over level, up to one box. A render walks down the
// boxes that meet the grid area behind the view and draws the segments of
// the blocks it reaches, in node-id order (later routes cover earlier ones,
// as in the whole picture), through CropPainter, which traces each line as
// the library does on the whole canvas. Routes neighbouring in node order
// start at neighbouring pins and run side by side, so consecutive blocks
// lie close together and the boxes stay tight.
//
// Small canvases (the least zoom levels, where the whole solution is in
// view and no index helps) are drawn once in full by Visualization and
// cropped afterwards; those pictures are counted apart from the index.
//
// Invariant: the route's paths, grid and node counts do not change while
// the view exists. Cost: building O(route points); render O(boxes met +
// segments of the blocks met + pixels set); memory 16 bytes per block of
// kBlockSegments segments plus 8 bytes per route: 1/30 of the routes' own
// memory at a million pins, 1/20 for short routes.
//
// Thread safety: render(), draw_picture() and build_index() may run on
// several threads at once: a whole picture, or the index, is made by one
// thread while the others needing it wait. A window draws the pictures of
// its least zoom levels and builds the index on a second thread
// (DrawingAhead) as soon as it opens, and shows a stand-in (the nearest
// picture that is ready, scaled) for a view whose exact picture is not
// ready yet: at a million pins each picture takes seconds (the drawing
// walks every route point).
#pragma once

#include <cstddef>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"

class RouteView {
 public:
  // Builds the index of the route's current paths now, or (`index_now`
  // false) at the first build_index() or render that needs it. The route
  // must outlive the view and its paths must not change while it is used.
  explicit RouteView(const Route& route, bool index_now = true);
  void build_index() const;
  // Fills `out` (made view.width x view.height, CV_8UC3) with the pixels
  // inside `view` of the picture Visualization(canvas_width, canvas_height)
  // + draw_route(route) makes. `view` lies inside the canvas.
  void render(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;
  // Bytes the index holds (not counting the route nor the cached pictures).
  size_t memory_bytes() const;

  // Canvases of at most this many bytes are drawn whole once and cropped.
  static constexpr int64_t kMaxPictureBytes = int64_t(96) << 20;
  // Draws and keeps the whole picture of a small canvas now (for example
  // on a second thread, ahead of the first render that needs it); does
  // nothing for larger canvases or when it is kept already.
  void draw_picture(int canvas_width, int canvas_height) const;
  // Bytes of the whole pictures kept.
  size_t picture_bytes() const;
  // Whether render() of this canvas is quick now: its whole picture is
  // kept, or (a larger canvas) the index is built.
  bool ready(int canvas_width, int canvas_height) const;
  // Fills `out` with the crop `view` of the kept whole picture nearest in
  // scale to the canvas, scaled to it (false when none is kept). Cost:
  // O(view pixels).
  bool stand_in(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;
  static bool kept_whole(int canvas_width, int canvas_height) {
    return int64_t(canvas_width) * canvas_height * 3 <= kMaxPictureBytes;
  }

  // render() without the kept pictures: always through the index (for
  // tests and benchmarks).
  void render_by_index(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;

  static constexpr int kBlockSegments = 64;
  static constexpr int kFanOut = 16;

 private:
  struct Box {
    int32_t x0, y0, x1, y1;  // inclusive grid coordinates
    bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    Box joined(const Box& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  void index_paths() const;
  // The whole picture of a small canvas, drawn by the first thread that
  // needs it while the others wait.
  std::shared_ptr<const cv::Mat> picture(int canvas_width, int canvas_height) const;
  // The blocks meeting `area`, in order.
  void blocks_meeting(const Box& area, std::vector<uint32_t>& found) const;

  const Route& route_;
  // The route's frame when the view was made, for the invariant's asserts.
  const int grid_x_, grid_y_, node_x_, node_y_;
  const size_t routes_;
  bool route_unchanged() const;
  // The index, made once (index_paths) by the first thread that needs it.
  mutable std::once_flag index_once_;
  mutable std::atomic<bool> index_built_{false};
  // Per route id, the number of segments of the routes before it, and the
  // total after the last: block b holds segments [64 b, 64 b + 64) of all
  // routes one after another, so short routes share blocks.
  mutable std::vector<uint64_t> first_segment_;
  mutable std::vector<std::vector<Box>> levels_;  // levels_[0]: the blocks

  mutable std::mutex pictures_mutex_;
  mutable std::condition_variable pictures_drawn_;
  mutable std::set<std::pair<int, int>> drawing_;  // canvases being drawn
  mutable std::map<std::pair<int, int>, std::shared_ptr<const cv::Mat>> pictures_;
};
