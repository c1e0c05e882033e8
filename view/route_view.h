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
// Thread safety: render() and draw_picture() may run on several threads at
// once (the cached pictures are guarded).
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "model/route.h"

class RouteView {
 public:
  // Builds the index of the route's current paths. The route must outlive
  // the view and its paths must not change while the view is used.
  explicit RouteView(const Route& route);
  // Fills `out` (made view.width x view.height, CV_8UC3) with the pixels
  // inside `view` of the picture Visualization(canvas_width, canvas_height)
  // + draw_route(route) makes. `view` lies inside the canvas.
  void render(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;
  // Bytes the index holds (not counting the route nor the cached pictures).
  size_t memory_bytes() const;

  // Canvases of at most this many bytes are drawn whole once and cropped.
  static const int64_t kMaxPictureBytes = int64_t(96) << 20;
  // Draws and keeps the whole picture of a small canvas now (for example
  // on a second thread, ahead of the first render that needs it); does
  // nothing for larger canvases or when it is kept already.
  void draw_picture(int canvas_width, int canvas_height) const;
  // Bytes of the whole pictures kept.
  size_t picture_bytes() const;

  // render() without the kept pictures: always through the index (for
  // tests and benchmarks).
  void render_by_index(int canvas_width, int canvas_height, cv::Rect view, cv::Mat& out) const;

  static const int kBlockSegments = 64;
  static const int kFanOut = 16;

 private:
  struct Box {
    int32_t x0, y0, x1, y1;  // inclusive grid coordinates
    bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    Box joined(const Box& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  std::shared_ptr<const cv::Mat> picture(int canvas_width, int canvas_height) const;
  // The blocks meeting `area`, in order.
  void blocks_meeting(const Box& area, std::vector<uint32_t>& found) const;

  const Route& route_;
  // Per route id, the number of segments of the routes before it, and the
  // total after the last: block b holds segments [64 b, 64 b + 64) of all
  // routes one after another, so short routes share blocks.
  std::vector<uint64_t> first_segment_;
  std::vector<std::vector<Box>> levels_;  // levels_[0]: the blocks

  mutable std::mutex pictures_mutex_;
  mutable std::map<std::pair<int, int>, std::shared_ptr<const cv::Mat>> pictures_;
};
