// The picture of the step display: keeps the last step's paths and its
// shown view, and on each new step redraws only what the changed routes
// touch, so that the result equals a full drawing of the new step.
//
// Beside the picture it keeps, per pixel, the code (node id + 1) of the
// last route drawn there: the route the pixel shows unless a node square or
// border dot lies over it (their colours differ from the routes' and
// white, so the pixel's colour tells). Routes are drawn in node-id order,
// so a pixel shows the route of the highest code that covers it.
//
// A route added where there was none (every change of the rule solver, the
// new route of an augmenting path) is laid over the picture: its segments
// are drawn onto a stencil, and each stencil pixel takes the route's code
// and colour where no higher code lies (and its colour unless a node layer
// lies over it); its node square, which nothing but node layers covers, is
// redrawn over its own box. Cost: the route's pixels.
//
// Any other change (a route moved or removed) redraws tiles: the view is
// cut into tiles of kTile x kTile pixels, each listing the route chunks
// (kChunk segments of one route) that reach it. The tiles the old and new
// segments and the node square reach are cleared and the listed chunks
// reaching them drawn again, clipped to each tile through CropPainter, in
// node-id order, as codes; their colours follow from the codes, then the
// node squares and border dots are drawn over. A tile lists chunks, not
// whole routes, so that the parts of a long route far from the marked tiles
// are passed over; a segment on the very pixels of the one before it is
// skipped (it would set the same pixels to the same colour).
//
// The changed routes are those a StepChangeFinder found for the step
// (the solver's list, else a comparison of every route's points with the
// last step's): the finder the cost line shares, whose copy of the last
// step is the only copy of the solution the step display keeps, or one of
// the picture's own.
//
// Cost per step: the changed routes, plus the pixels of the added routes,
// plus, for other changes, the tiles they reach, the segments of the chunks
// listed there and the tiles' pixels.
// Memory: three view-sized pictures (picture, codes, stencil, 3 bytes a
// pixel each); per 4 x 4 tile about 220 bytes (two picture headers of 96
// bytes, a chunk list, marks and a stamp) plus 8 bytes per chunk listed in
// it; per route 25 bytes plus 4 bytes per chunk; and the finder's copy of
// the paths when the picture has a finder of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"
#include "model/geometry/step_change_finder.h"
#include "view/drawing_geometry.h"

class StepPicture {
 public:
  // `coded_routes`: the most routes drawn through codes (at most kMaxIds);
  // beyond, every change redraws tiles. This picture finds the changes of
  // each step itself.
  explicit StepPicture(int64_t coded_routes = kMaxIds);
  // A picture whose steps `changes` finds: the caller calls its find()
  // before update() and its finish() after. `changes` outlives the picture.
  explicit StepPicture(StepChangeFinder& changes, int64_t coded_routes = kMaxIds);
  // The view the window shows: the canvas size of the current zoom level
  // and the crop rectangle. Redraws the whole view.
  void set_view(int canvas_width, int canvas_height, cv::Rect view);
  // Takes the route's current paths as the new step: redraws only what
  // changed since the last call (all of it at the first call, or when the
  // finder restarted).
  void update(const Route& route);
  const cv::Mat& picture() const { return picture_; }  // view.width x view.height, CV_8UC3
  // The parts of picture() that the last update() or set_view() changed,
  // as rectangles within it (a superset of the pixels changed).
  std::vector<cv::Rect> changed_area() const;

  static constexpr int kTile = 4;
  static constexpr int kChunk = 8;
  static constexpr int64_t kMaxIds = (int64_t(1) << 24) - 1;  // codes fit in 24 bits

 private:
  struct PixelBox {
    int x0, y0, x1, y1;  // tile coordinates, inclusive; x0 > x1 when off the view
  };
  PixelBox segment_tiles(const Vertex& p, const Vertex& q) const;
  PixelBox pixel_tiles(cv::Point a, cv::Point b) const;
  void mark(const PixelBox& b);
  void mark_route(const Path& path);
  // Takes the route's path `id` as the step's: marks its old and new tiles.
  void replace_route(size_t id, const Route& route);
  // The last step's counts, grid and paths.
  const Route& last() const { return changes_->last(); }
  void mark_node(int64_t id);
  void redraw_marked();
  void colour_tile(int t);
  // Lays the routes listed in added_ over the picture: their pixels where
  // no later route, node square or border dot lies.
  void draw_added();
  void redraw_node_square(int64_t id);
  void take_stencil(cv::Point from, cv::Point to, uint32_t code, const uchar* colour);
  void note_changed(int tile);
  // Calls draw(from, to) for the segments [first, end) of the path, in
  // pixels, but those on the very pixels of the one before.
  template <class Draw>
  void for_each_drawn_segment(const Path& path, size_t first, size_t end, Draw draw) const;
  // Calls visit(tile, chunk) once for each tile the segments of each chunk
  // of the route reach.
  template <class Visit>
  void for_each_tile_of(int64_t id, Visit visit);
  void add_route(int64_t id);
  void remove_route(int64_t id);
  // A stamp value not in use in tile_stamp_ or piece_stamps_.
  uint32_t next_stamp();

  int canvas_width_ = 0, canvas_height_ = 0;
  cv::Rect view_;
  cv::Mat picture_;
  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<uint8_t> marked_;
  std::vector<int> marked_list_;
  std::vector<cv::Mat> tile_pixels_;  // per tile, its part of picture_
  // Per pixel, the code (id + 1, 24 bits as B, G, R) of the last route
  // drawn there, 0 for none: the route a pixel shows unless a node square
  // or border dot covers it.
  cv::Mat ids_;
  std::vector<cv::Mat> tile_ids_;  // per tile, its part of ids_
  cv::Mat stencil_;                // all zero between the draws of draw_added
  std::vector<int> added_;         // routes drawn where there was none, this step
  std::vector<int> unlisted_;      // added routes not yet in tile_routes_
  void list_in_tiles();
  std::vector<uint8_t> colour_;    // per route: its colour's index in drawing::kRouteColours
  std::vector<uint8_t> changed_;   // per tile: changed by this step
  std::vector<int> changed_list_;
  int64_t coded_routes_;

  std::unique_ptr<StepChangeFinder> own_;  // when the picture finds its own changes
  StepChangeFinder* changes_;
  bool have_step_ = false;
  // A chunk of kChunk segments of one route.
  struct Piece {
    int id, chunk;
    bool operator<(const Piece& o) const { return id != o.id ? id < o.id : chunk < o.chunk; }
    bool operator==(const Piece& o) const { return id == o.id && chunk == o.chunk; }
  };
  std::vector<std::vector<Piece>> tile_routes_;  // per tile, the chunks reaching it
  std::vector<uint32_t> tile_stamp_;
  uint32_t stamp_ = 0;
  std::vector<Piece> near_pieces_;
  std::vector<std::vector<uint32_t>> piece_stamps_;  // per route, per chunk: the last redraw that took it
  drawing::PixelScale scale_{};  // of the last step's grid on the canvas
  int reach_ = 0;                // pixels a line reaches past its end pixels
};
