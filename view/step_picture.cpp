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

bool same_points(const Path& a, const Path& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(&a[0], &b[0], a.size() * sizeof(Vertex)) == 0);
}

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
  tile_routes_.assign(marked_.size(), std::vector<int>());
  if (!have_step_) return;
  scale_ = PixelScale::of(canvas_width_, canvas_height_, last_.grid_x, last_.grid_y);
  reach_ = line_reach(scale_);
  for (int64_t id = 0; id < int64_t(last_.paths.size()); ++id) {
    index_route(id);
    add_route(id);
  }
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
    have_step_ = true;
    set_view(canvas_width_, canvas_height_, view_);
    return;
  }
  for (size_t id = 0; id < route.paths.size(); ++id) {
    if (same_points(route.paths[id], last_.paths[id])) continue;
    mark_route(last_.paths[id]);
    remove_route(int64_t(id));
    last_.paths[id] = route.paths[id];
    mark_route(last_.paths[id]);
    mark_node(int64_t(id));
    index_route(int64_t(id));
    add_route(int64_t(id));
  }
  redraw_marked();
}

StepPicture::PixelBox StepPicture::segment_tiles(const Vertex& p, const Vertex& q) const {
  const cv::Point a = scale_.pixel(p.x, p.y), b = scale_.pixel(q.x, q.y);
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
  for (size_t k = 1; k < path.size(); ++k) mark(segment_tiles(path[k - 1], path[k]));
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

bool StepPicture::reaches_marked(const PixelBox& b) const {
  for (int ty = b.y0; ty <= b.y1; ++ty)
    for (int tx = b.x0; tx <= b.x1; ++tx)
      if (marked_[size_t(ty * tiles_x_ + tx)]) return true;
  return false;
}

void StepPicture::index_route(int64_t id) {
  chunks_.resize(last_.paths.size());
  std::vector<PixelBox>& chunks = chunks_[size_t(id)];
  chunks.clear();
  const Path& path = last_.paths[size_t(id)];
  if (path.size() < 2) return;
  for (size_t first = 0; first + 1 < path.size(); first += kChunk) {
    PixelBox box{tiles_x_, tiles_y_, -1, -1};
    for (size_t k = first; k < std::min(first + kChunk, path.size() - 1); ++k) {
      const PixelBox t = segment_tiles(path[k], path[k + 1]);
      if (t.x0 > t.x1 || t.y0 > t.y1) continue;
      box = {std::min(box.x0, t.x0), std::min(box.y0, t.y0), std::max(box.x1, t.x1), std::max(box.y1, t.y1)};
    }
    chunks.push_back(box);
  }
}

template <class Visit>
void StepPicture::for_each_tile_of(int64_t id, Visit visit) {
  const Path& path = last_.paths[size_t(id)];
  if (path.size() < 2) return;
  // A stamp per call: a tile met again by a later segment is visited once.
  ++stamp_;
  for (size_t k = 1; k < path.size(); ++k) {
    const PixelBox t = segment_tiles(path[k - 1], path[k]);
    for (int ty = t.y0; ty <= t.y1; ++ty)
      for (int tx = t.x0; tx <= t.x1; ++tx) {
        const size_t tile = size_t(ty * tiles_x_ + tx);
        if (tile_stamp_[tile] == stamp_) continue;
        tile_stamp_[tile] = stamp_;
        visit(tile);
      }
  }
}

void StepPicture::add_route(int64_t id) {
  if (tile_stamp_.size() != marked_.size()) tile_stamp_.assign(marked_.size(), 0);
  for_each_tile_of(id, [&](size_t tile) { tile_routes_[tile].push_back(int(id)); });
}

void StepPicture::remove_route(int64_t id) {
  if (tile_stamp_.size() != marked_.size()) tile_stamp_.assign(marked_.size(), 0);
  for_each_tile_of(id, [&](size_t tile) {
    std::vector<int>& routes = tile_routes_[tile];
    routes.erase(std::remove(routes.begin(), routes.end(), int(id)), routes.end());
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
    // The routes reaching a marked tile, in node-id order.
    std::vector<int>& near = near_routes_;
    near.clear();
    if (route_stamp_.size() != size_t(ids)) route_stamp_.assign(size_t(ids), 0);
    ++stamp_;
    for (int t : marked_list_)
      for (int id : tile_routes_[size_t(t)])
        if (id < ids && route_stamp_[size_t(id)] != stamp_) {
          route_stamp_[size_t(id)] = stamp_;
          near.push_back(id);
        }
    std::sort(near.begin(), near.end());
    for (int id : near) {
      if (id >= ids || !has_route(last_, id)) continue;
      const Path& path = last_.paths[size_t(id)];
      const std::vector<PixelBox>& chunks = chunks_[size_t(id)];
      const cv::Scalar& colour = route_colour(last_, path);
      for (size_t c = 0; c < chunks.size(); ++c) {
        if (chunks[c].x0 > chunks[c].x1 || !reaches_marked(chunks[c])) continue;
        for (size_t k = c * kChunk; k < std::min((c + 1) * kChunk, path.size() - 1); ++k) {
          const PixelBox t = segment_tiles(path[k], path[k + 1]);
          for (int ty = t.y0; ty <= t.y1; ++ty)
            for (int tx = t.x0; tx <= t.x1; ++tx) {
              const int tile = ty * tiles_x_ + tx;
              if (!marked_[size_t(tile)]) continue;
              CropPainter painter(canvas, tile_crop(tile), tile_pixels_[size_t(tile)]);
              painter.set_colour(colour);
              painter.line(s.pixel(path[k].x, path[k].y), s.pixel(path[k + 1].x, path[k + 1].y), thickness);
            }
        }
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
