// The picture of the step display: keeps the last step's paths and its
// shown view, and on each new step redraws only the area the changed routes
// cover (old and new pixels both), so that the result equals a full
// drawing of the new step.
//
// The view is cut into tiles of kTile x kTile pixels, and each tile keeps
// the list of route chunks (kChunk segments of one route) that reach it. A step finds the changed routes (length
// first, then their points), marks the tiles that their old and new
// segments and their node squares reach, whitens those tiles and draws into
// them, clipped to each tile through CropPainter, the segments of the
// route chunks listed in them (in node-id order) that reach a marked tile,
// then the node squares and border dots. A tile lists chunks, not whole
// routes, so that the parts of a long route far from the marked tiles are
// passed over; a segment on the very pixels of the one before it is
// skipped (it would set the same pixels to the same colour).
//
// Finding the changed routes: point by point (a memcmp per route) for
// solutions of up to kComparedPoints points; beyond, by route: a route
// whose point block (the address of its points) and length are unchanged
// since the last step is taken as unchanged, without reading its points (the solvers never rewrite a route's inside in
// place: the rule solver fills each stage's routes once, the flow solvers
// rebuild every route into new blocks), others point by point.
//
// Cost per step: the routes compared (see above), plus the tiles of the
// changed routes, plus the segments of the chunks listed in marked tiles
// and the pixels of those tiles.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "model/route.h"
#include "view/drawing_geometry.h"

class StepPicture {
 public:
  // `compared_points`: the largest solution compared point by point.
  explicit StepPicture(size_t compared_points = kComparedPoints) : compared_points_(compared_points) {}
  // The view the window shows: the canvas size of the current zoom level
  // and the crop rectangle. Redraws the whole view.
  void set_view(int canvas_width, int canvas_height, cv::Rect view);
  // Takes the route's current paths as the new step: redraws only what
  // changed since the last call.
  void update(const Route& route);
  const cv::Mat& picture() const { return picture_; }  // view.width x view.height, CV_8UC3

  static constexpr int kTile = 4;
  static constexpr int kChunk = 8;
  // By default, solutions of more points are compared by route: point
  // block and length (see above).
  static constexpr size_t kComparedPoints = size_t(1) << 19;

 private:
  struct PixelBox {
    int x0, y0, x1, y1;  // tile coordinates, inclusive; x0 > x1 when off the view
  };
  PixelBox segment_tiles(const Vertex& p, const Vertex& q) const;
  PixelBox pixel_tiles(cv::Point a, cv::Point b) const;
  void mark(const PixelBox& b);
  void mark_route(const Path& path);
  void mark_node(int64_t id);
  void redraw_marked();
  // Calls visit(tile, chunk) once for each tile the segments of each chunk
  // of the route reach.
  template <class Visit>
  void for_each_tile_of(int64_t id, Visit visit);
  void add_route(int64_t id);
  void remove_route(int64_t id);
  // A stamp value not in use in tile_stamp_ or piece_stamps_.
  uint32_t next_stamp();

  size_t compared_points_;
  int canvas_width_ = 0, canvas_height_ = 0;
  cv::Rect view_;
  cv::Mat picture_;
  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<uint8_t> marked_;
  std::vector<int> marked_list_;
  std::vector<cv::Mat> tile_pixels_;  // per tile, its part of picture_

  // The last step: counts, grid and paths as the route had them.
  class Copy : public Route {
   public:
    void compute(StepCallback) override {}
  } last_;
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
  size_t points_ = 0;  // points of the last step's routes
  std::vector<const void*> blocks_;  // per route id, its point block at the last step
  drawing::PixelScale scale_{};  // of the last step's grid on the canvas
  int reach_ = 0;                // pixels a line reaches past its end pixels
};
