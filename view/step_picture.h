// The picture of the step display: keeps the last step's paths and its
// shown view, and on each new step redraws only the area the changed routes
// cover (old and new pixels both), so that the result equals a full
// drawing of the new step.
//
// The view is cut into tiles of kTile x kTile pixels, and each tile keeps
// the list of routes that reach it. A step finds the changed routes (length
// first, then their points), marks the tiles that their old and new
// segments and their node squares reach, whitens those tiles and draws into
// them, clipped to each tile through CropPainter, the segments of the
// routes listed in them (in node-id order) that reach a marked tile, then
// the node squares and border dots. Each route keeps the tile boxes of its
// segments in chunks of kChunk, so that chunks far from the marked tiles
// are passed over without looking at their segments.
//
// Cost per step: the points of the routes (compared, a memcmp each), plus
// the tiles of the changed routes, plus the chunks of the routes listed in
// marked tiles, the segments near marked tiles and the pixels of those
// tiles.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "model/route.h"
#include "view/drawing_geometry.h"

class StepPicture {
 public:
  // The view the window shows: the canvas size of the current zoom level
  // and the crop rectangle. Redraws the whole view.
  void set_view(int canvas_width, int canvas_height, cv::Rect view);
  // Takes the route's current paths as the new step: redraws only what
  // changed since the last call.
  void update(const Route& route);
  const cv::Mat& picture() const { return picture_; }  // view.width x view.height, CV_8UC3

  static const int kTile = 4;
  static const int kChunk = 8;

 private:
  struct PixelBox {
    int x0, y0, x1, y1;  // tile coordinates, inclusive; x0 > x1 when off the view
  };
  PixelBox segment_tiles(const Vertex& p, const Vertex& q) const;
  void mark(const PixelBox& b);
  void mark_route(const Path& path);
  void mark_node(int64_t id);
  bool reaches_marked(const PixelBox& b) const;
  void index_route(int64_t id);
  void redraw_marked();
  // Calls visit(tile) once for each tile the segments of the route reach.
  template <class Visit>
  void for_each_tile_of(int64_t id, Visit visit);
  void add_route(int64_t id);
  void remove_route(int64_t id);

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
  std::vector<std::vector<int>> tile_routes_;  // per tile, the routes reaching it
  std::vector<uint32_t> tile_stamp_;
  uint32_t stamp_ = 0;
  std::vector<int> near_routes_;
  std::vector<uint32_t> route_stamp_;
  drawing::PixelScale scale_{};  // of the last step's grid on the canvas
  int reach_ = 0;                // pixels a line reaches past its end pixels
  std::vector<std::vector<PixelBox>> chunks_;  // per route id, the tiles each chunk of segments reaches
};
