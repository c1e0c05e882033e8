#include "view/step_picture.h"

#include <algorithm>
#include <cstring>

#include "view/crop_painter.h"
#include "view/drawing_geometry.h"
#include "view/node_layers.h"

using namespace drawing;

namespace {

// Pixels a drawn line reaches past the box of its end pixels: none for a
// thin line (its clipped walk stays within that box); a thick line's
// polygon and end circles, and the rounding of the polygon's outline, 2.
int line_reach(const PixelScale& s) { return s.line_thickness() == 1 ? 0 : 2; }



int floor_div(int64_t a, int b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

void StepPicture::set_view(int canvas_width, int canvas_height, cv::Rect view) {
  canvas_width_ = canvas_width;
  canvas_height_ = canvas_height;
  view_ = view;
  picture_.create(view.size(), CV_8UC3);
  picture_.setTo(kWhite);
  tiles_x_ = (view.width + kTile - 1) / kTile;
  tiles_y_ = (view.height + kTile - 1) / kTile;
  marked_.assign(size_t(tiles_x_) * size_t(tiles_y_), 0);
  marked_list_.clear();
  tile_pixels_.clear();
  for (int ty = 0; ty < tiles_y_; ++ty)
    for (int tx = 0; tx < tiles_x_; ++tx) {
      const cv::Rect tile(tx * kTile, ty * kTile, std::min(kTile, view.width - tx * kTile),
                          std::min(kTile, view.height - ty * kTile));
      tile_pixels_.push_back(picture_(tile));
    }
  tile_routes_.assign(marked_.size(), std::vector<Piece>());
  if (!have_step_) return;
  scale_ = PixelScale::of(canvas_width_, canvas_height_, last_.grid_x, last_.grid_y);
  reach_ = line_reach(scale_);
  for (int64_t id = 0; id < int64_t(last_.paths.size()); ++id) add_route(id);
  mark({0, 0, tiles_x_ - 1, tiles_y_ - 1});
  redraw_marked();
}

void StepPicture::update(const Route& route) {
  const bool same_frame = have_step_ && route.node_x == last_.node_x && route.node_y == last_.node_y &&
                          route.grid_x == last_.grid_x && route.grid_y == last_.grid_y &&
                          route.paths.size() == last_.paths.size();
  if (!same_frame) {
    last_.node_x = route.node_x;
    last_.node_y = route.node_y;
    last_.grid_x = route.grid_x;
    last_.grid_y = route.grid_y;
    last_.paths = route.paths;
    points_ = 0;
    for (const Path& p : last_.paths) points_ += p.size();
    blocks_.clear();
    have_step_ = true;
    set_view(canvas_width_, canvas_height_, view_);
    return;
  }
  // Solutions of up to compared_points_ points are compared point by point.
  // Beyond, a route whose point block, length and ends are those of the
  // last step is taken as unchanged: the solvers replace routes (the rule
  // solver fills each stage's routes once, the flow solvers rebuild every
  // route into new blocks) and never rewrite a route in place. Neither the
  // route's nor the copy's points are then read: at a step that changes a
  // few routes of many, reading them all would cost more than the drawing.
  const bool by_block = points_ > compared_points_;
  if (blocks_.size() != route.paths.size()) blocks_.assign(route.paths.size(), nullptr);
  for (size_t id = 0; id < route.paths.size(); ++id) {
    const Path& now = route.paths[id];
    const void* block = now.storage();
    const bool unchanged = by_block && block == blocks_[id] && now.size() == last_.paths[id].size()
                               ? true
                               : now == last_.paths[id];
    blocks_[id] = block;
    if (unchanged) continue;
    mark_route(last_.paths[id]);
    remove_route(int64_t(id));
    points_ += now.size() - last_.paths[id].size();
    last_.paths[id] = route.paths[id];
    mark_route(last_.paths[id]);
    mark_node(int64_t(id));
    add_route(int64_t(id));
  }
  redraw_marked();
}

StepPicture::PixelBox StepPicture::segment_tiles(const Vertex& p, const Vertex& q) const {
  return pixel_tiles(scale_.pixel(p.x, p.y), scale_.pixel(q.x, q.y));
}

StepPicture::PixelBox StepPicture::pixel_tiles(cv::Point a, cv::Point b) const {
  PixelBox t{floor_div(int64_t(std::min(a.x, b.x)) - reach_ - view_.x, kTile),
             floor_div(int64_t(std::min(a.y, b.y)) - reach_ - view_.y, kTile),
             floor_div(int64_t(std::max(a.x, b.x)) + reach_ - view_.x, kTile),
             floor_div(int64_t(std::max(a.y, b.y)) + reach_ - view_.y, kTile)};
  t.x0 = std::max(t.x0, 0);
  t.y0 = std::max(t.y0, 0);
  t.x1 = std::min(t.x1, tiles_x_ - 1);
  t.y1 = std::min(t.y1, tiles_y_ - 1);
  return t;
}

void StepPicture::mark(const PixelBox& b) {
  for (int ty = b.y0; ty <= b.y1; ++ty)
    for (int tx = b.x0; tx <= b.x1; ++tx) {
      const int t = ty * tiles_x_ + tx;
      if (!marked_[size_t(t)]) marked_list_.push_back(t);
      marked_[size_t(t)] = 1;
    }
}

void StepPicture::mark_route(const Path& path) {
  if (path.empty()) return;
  auto it = path.begin();
  for (Vertex a = *it++; it != path.end(); a = *it++) mark(segment_tiles(a, *it));
}

void StepPicture::mark_node(int64_t id) {
  if (last_.node_y < 1 || last_.grid_x < 1 || last_.grid_y < 1) return;
  const PixelScale s = PixelScale::of(canvas_width_, canvas_height_, last_.grid_x, last_.grid_y);
  int i, j;
  last_._id2node(int(id), i, j);
  cv::Point from, to;
  node_square(last_, s, i, j, from, to);
  const Vertex a(from.x, from.y), b(to.x, to.y);
  PixelBox t{floor_div(int64_t(std::min(a.x, b.x)) - view_.x, kTile), floor_div(int64_t(std::min(a.y, b.y)) - view_.y, kTile),
             floor_div(int64_t(std::max(a.x, b.x)) - view_.x, kTile), floor_div(int64_t(std::max(a.y, b.y)) - view_.y, kTile)};
  t.x0 = std::max(t.x0, 0);
  t.y0 = std::max(t.y0, 0);
  t.x1 = std::min(t.x1, tiles_x_ - 1);
  t.y1 = std::min(t.y1, tiles_y_ - 1);
  mark(t);
}

template <class Visit>
void StepPicture::for_each_tile_of(int64_t id, Visit visit) {
  const Path& path = last_.paths[size_t(id)];
  if (path.size() < 2) return;
  // A stamp per chunk: a tile met again by a later segment of the chunk is
  // visited once.
  auto it = path.begin();
  Vertex a = *it++;
  for (size_t k = 1; k < path.size(); ++k, a = *it++) {
    if ((k - 1) % kChunk == 0) next_stamp();
    const PixelBox t = segment_tiles(a, *it);
    for (int ty = t.y0; ty <= t.y1; ++ty)
      for (int tx = t.x0; tx <= t.x1; ++tx) {
        const size_t tile = size_t(ty * tiles_x_ + tx);
        if (tile_stamp_[tile] == stamp_) continue;
        tile_stamp_[tile] = stamp_;
        visit(tile, int((k - 1) / kChunk));
      }
  }
}

uint32_t StepPicture::next_stamp() {
  if (++stamp_ == 0) {
    // Wrapped: old stamps could equal new ones.
    std::fill(tile_stamp_.begin(), tile_stamp_.end(), 0);
    for (std::vector<uint32_t>& stamps : piece_stamps_) std::fill(stamps.begin(), stamps.end(), 0);
    stamp_ = 1;
  }
  return stamp_;
}

void StepPicture::add_route(int64_t id) {
  if (tile_stamp_.size() != marked_.size()) tile_stamp_.assign(marked_.size(), 0);
  if (piece_stamps_.size() != last_.paths.size()) piece_stamps_.resize(last_.paths.size());
  const size_t segments = last_.paths[size_t(id)].size();
  piece_stamps_[size_t(id)].assign(segments > 1 ? (segments - 2) / kChunk + 1 : 0, 0);
  for_each_tile_of(id, [&](size_t tile, int chunk) { tile_routes_[tile].push_back({int(id), chunk}); });
}

void StepPicture::remove_route(int64_t id) {
  if (tile_stamp_.size() != marked_.size()) tile_stamp_.assign(marked_.size(), 0);
  for_each_tile_of(id, [&](size_t tile, int) {
    std::vector<Piece>& pieces = tile_routes_[tile];
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.id == int(id); }),
                 pieces.end());
  });
}

void StepPicture::redraw_marked() {
  if (marked_list_.empty()) return;
  for (int t : marked_list_) tile_pixels_[size_t(t)].setTo(kWhite);
  const cv::Size canvas(canvas_width_, canvas_height_);
  auto tile_crop = [&](int t) {
    const cv::Mat& m = tile_pixels_[size_t(t)];
    return cv::Rect(view_.x + (t % tiles_x_) * kTile, view_.y + (t / tiles_x_) * kTile, m.cols, m.rows);
  };
  if (last_.grid_x >= 1 && last_.grid_y >= 1) {
    const PixelScale s = PixelScale::of(canvas_width_, canvas_height_, last_.grid_x, last_.grid_y);
    const int thickness = s.line_thickness();
    const int64_t ids = drawn_ids(last_);
    // The chunks of routes reaching a marked tile, in drawing order.
    std::vector<Piece>& near = near_pieces_;
    near.clear();
    // Each chunk once (a stamp per chunk), then sorted.
    next_stamp();
    for (int t : marked_list_)
      for (const Piece& p : tile_routes_[size_t(t)]) {
        std::vector<uint32_t>& stamps = piece_stamps_[size_t(p.id)];
        if (stamps[size_t(p.chunk)] == stamp_) continue;
        stamps[size_t(p.chunk)] = stamp_;
        near.push_back(p);
      }
    std::sort(near.begin(), near.end());
    for (const Piece& piece : near) {
      if (piece.id >= ids || !has_route(last_, piece.id)) continue;
      const Path& path = last_.paths[size_t(piece.id)];
      const cv::Scalar& colour = route_colour(last_, path);
      const size_t c = size_t(piece.chunk);
      auto it = path.at(c * kChunk);
      cv::Point from = s.pixel(it->x, it->y);
      cv::Point last_from(-1, -1), last_to(-1, -1);  // nothing drawn yet
      for (size_t k = c * kChunk; k < std::min((c + 1) * kChunk, path.size() - 1); ++k) {
        ++it;
        const cv::Point to = s.pixel(it->x, it->y);
        // A segment on the very pixels of the one before it (where cells
        // are far below a pixel, most are) sets nothing new.
        const bool repeat = (from == last_from && to == last_to) || (from == to && to == last_to);
        if (!repeat) {
          const PixelBox t = pixel_tiles(from, to);
          for (int ty = t.y0; ty <= t.y1; ++ty)
            for (int tx = t.x0; tx <= t.x1; ++tx) {
              const int tile = ty * tiles_x_ + tx;
              if (!marked_[size_t(tile)]) continue;
              CropPainter painter(canvas, tile_crop(tile), tile_pixels_[size_t(tile)]);
              painter.set_colour(colour);
              painter.line(from, to, thickness);
            }
          last_from = from;
          last_to = to;
        }
        from = to;
      }
    }
    for (int t : marked_list_) {
      CropPainter painter(canvas, tile_crop(t), tile_pixels_[size_t(t)]);
      draw_node_layers(last_, s, painter);
    }
  }
  for (int t : marked_list_) marked_[size_t(t)] = 0;
  marked_list_.clear();
}
