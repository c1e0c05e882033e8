// The step picture's tiles: which tiles a route's chunks reach, the marks
// of a step, and the redraw of the marked tiles from their chunk lists.
#include "window/step_picture.h"

#include <algorithm>
#include <cstring>

#include "view/drawing_geometry.h"
#include "window/crop_painter.h"
#include "window/node_layers.h"
#include "window/step_picture_pixels.h"

using namespace drawing;
using namespace step_pixels;

namespace {

// Rounds toward minus infinity, where plain division would round toward zero: -1 / 4 gives -((1 +
// 3) / 4) = -1, not 0. A pixel just left of or above the view therefore falls in tile -1, not in
// tile 0.
int floor_div(int64_t a, int b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

StepPicture::PixelBox StepPicture::segment_tiles(const Vertex& p, const Vertex& q) const {
  return pixel_tiles(scale_.pixel(p.x, p.y), scale_.pixel(q.x, q.y));
}

// Widens the segment's box by reach_ on each side, since a line covers pixels beyond its end
// pixels. With view_.x = 10, reach_ = 1 and x from 12 to 20, the tiles are 1 / 4 = 0 to 11 / 4 =
// 2. A box wholly off the view comes out of the clamping with its start past its end, so loops
// over it do nothing.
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

// The flag keeps a tile from entering marked_list_ twice; flags and list stay in step until
// redraw_marked() resets both.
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
  // a trails one point behind it, so each pass marks one segment; a path of a single point marks
  // nothing.
  for (Vertex a = *it++; it != path.end(); a = *it++) mark(segment_tiles(a, *it));
}

void StepPicture::mark_node(int64_t id) {
  if (last().node_y < 1 || last().grid_x < 1 || last().grid_y < 1) return;
  const PixelScale s = PixelScale::of(canvas_width_, canvas_height_, last().grid_x, last().grid_y);
  int i, j;
  last()._id2node(int(id), i, j);
  cv::Point from, to;
  node_square(last(), s, i, j, from, to);
  const Vertex a(from.x, from.y), b(to.x, to.y);
  // The square's corners already bound it, so reach_ is not added as it is for lines.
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
  // Walks the path held in last() at the current scale_, and needs tile_stamp_ sized to the tiles
  // beforehand. A tile reached by two chunks is visited once for each.
  const Path& path = last().paths[size_t(id)];
  if (path.size() < 2) return;
  // A stamp per chunk: a tile met again by a later segment of the chunk is
  // visited once.
  auto it = path.begin();
  Vertex a = *it++;
  for (size_t k = 1; k < path.size(); ++k, a = *it++) {
    // Segment k - 1 joins points k - 1 and k. A path of 18 points has 17 segments: k = 1 to 8 is
    // chunk 0, 9 to 16 chunk 1, and 17 chunk 2.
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
  // 0 is what fresh entries hold, so it is never handed out as a stamp.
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
  if (piece_stamps_.size() != last().paths.size()) piece_stamps_.resize(last().paths.size());
  if (colour_.size() != last().paths.size()) colour_.resize(last().paths.size());
  const Path& path = last().paths[size_t(id)];
  colour_[size_t(id)] = path.size() >= 2 ? uint8_t(route_colour_index(last(), id, path)) : 0;
  const size_t segments = path.size();
  // Rounds up the number of chunks: 9 points make 8 segments and 7 / 8 + 1 = 1 chunk, 10 points
  // make 9 segments and 8 / 8 + 1 = 2.
  piece_stamps_[size_t(id)].assign(segments > 1 ? (segments - 2) / kChunk + 1 : 0, 0);
  for_each_tile_of(id, [&](size_t tile, int chunk) { tile_routes_[tile].push_back({int(id), chunk}); });
}

// Must run while last() and scale_ are still those the route was listed with; otherwise the walk
// misses tiles and leaves stale chunks in their lists.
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
  // Added routes may still be missing from the tile lists; without this, clearing a tile would
  // wipe them and nothing would draw them again.
  list_in_tiles();
  // Routes are drawn as codes, whose colours follow; past the codes' 24
  // bits (no route is then laid over the picture), in their colours.
  const bool coded = drawn_ids(last()) <= coded_routes_;
  std::vector<cv::Mat>& drawn_into = coded ? tile_ids_ : tile_pixels_;
  for (int t : marked_list_) {
    tile_ids_[size_t(t)].setTo(cv::Scalar::all(0));
    if (!coded) tile_pixels_[size_t(t)].setTo(kWhite);
    note_changed(t);
  }
  const cv::Size canvas(canvas_width_, canvas_height_);
  auto tile_crop = [&](int t) {
    const cv::Mat& m = tile_pixels_[size_t(t)];
    // The size comes from the tile's own pixels, as tiles at the right and bottom edges can be
    // smaller than kTile.
    return cv::Rect(view_.x + (t % tiles_x_) * kTile, view_.y + (t / tiles_x_) * kTile, m.cols, m.rows);
  };
  const bool drawn = last().grid_x >= 1 && last().grid_y >= 1;
  if (drawn) {
    const int thickness = scale_.line_thickness();
    const int64_t ids = drawn_ids(last());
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
    // Ascending ids let a later route overwrite an earlier one, which leaves the highest code on
    // each shared pixel.
    std::sort(near.begin(), near.end());
    for (const Piece& piece : near) {
      if (piece.id >= ids || !has_route(last(), piece.id)) continue;
      const Path& path = last().paths[size_t(piece.id)];
      const uint32_t code = uint32_t(piece.id) + 1;
      // The code is split into bytes, low byte first, as read_code() joins them: id 299 has code
      // 300, stored as 44, 1, 0.
      const cv::Scalar colour = coded ? cv::Scalar(code & 0xff, (code >> 8) & 0xff, (code >> 16) & 0xff)
                                      : route_colour(last(), piece.id, path);
      const size_t c = size_t(piece.chunk);
      // The last chunk may be short: with 10 points, chunk 1 draws segments 8 up to min(16, 9),
      // just segment 8.
      for_each_drawn_segment(path, c * kChunk, std::min((c + 1) * kChunk, path.size() - 1),
                             [&](cv::Point from, cv::Point to) {
                               const PixelBox t = pixel_tiles(from, to);
                               for (int ty = t.y0; ty <= t.y1; ++ty)
                                 for (int tx = t.x0; tx <= t.x1; ++tx) {
                                   const int tile = ty * tiles_x_ + tx;
                                   // Unmarked tiles were not cleared, and drawing there could put
                                   // this route over a higher one that is not being redrawn.
                                   if (!marked_[size_t(tile)]) continue;
                                   CropPainter painter(canvas, tile_crop(tile), drawn_into[size_t(tile)]);
                                   painter.set_colour(colour);
                                   painter.line(from, to, thickness);
                                 }
                             });
    }
  }
  for (int t : marked_list_) {
    // Colouring overwrites the whole tile, so it waits until all codes are drawn and comes before
    // the node layers.
    if (coded) colour_tile(t);
    if (!drawn) continue;
    CropPainter painter(canvas, tile_crop(t), tile_pixels_[size_t(t)]);
    draw_node_layers(last(), scale_, painter);
  }
  for (int t : marked_list_) marked_[size_t(t)] = 0;
  marked_list_.clear();
}

// The tile's colours from its route codes: white where none.
void StepPicture::colour_tile(int t) {
  const cv::Mat& codes = tile_ids_[size_t(t)];
  cv::Mat& pixels = tile_pixels_[size_t(t)];
  for (int y = 0; y < codes.rows; ++y) {
    // The tile is a part of a larger picture, so its rows are not adjacent in memory and each
    // needs its own pointer.
    const uchar* ip = codes.ptr<uchar>(y);
    uchar* pp = pixels.ptr<uchar>(y);
    for (int x = 0; x < codes.cols; ++x, ip += 3, pp += 3) put_bytes(pp, code_colour(read_code(ip), colour_));
  }
}
