#include "window/step_picture.h"

#include <algorithm>
#include <cstring>

#include "view/drawing_geometry.h"
#include "window/crop_painter.h"
#include "window/node_layers.h"

using namespace drawing;

namespace {

// Pixels a drawn line reaches past the box of its end pixels: none for a
// thin line (its clipped walk stays within that box); a thick line's
// polygon and end circles, and the rounding of the polygon's outline, 2.
int line_reach(const PixelScale& s) { return s.line_thickness() == 1 ? 0 : 2; }



int floor_div(int64_t a, int b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

struct Bytes {
  uchar b[3];
  explicit Bytes(const cv::Scalar& c) : b{uchar(c[0]), uchar(c[1]), uchar(c[2])} {}
};
const Bytes kWhiteBytes(kWhite), kSideBytes(kSideRoute), kRouteBytes(kRoute);

const uchar* code_colour(uint32_t code, const std::vector<uint8_t>& side) {
  return code == 0 ? kWhiteBytes.b : side[code - 1] ? kSideBytes.b : kRouteBytes.b;
}

uint32_t read_code(const uchar* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

void put_bytes(uchar* p, const uchar* b) {
  p[0] = b[0];
  p[1] = b[1];
  p[2] = b[2];
}

}  // namespace

void StepPicture::set_view(int canvas_width, int canvas_height, cv::Rect view) {
  canvas_width_ = canvas_width;
  canvas_height_ = canvas_height;
  view_ = view;
  picture_.create(view.size(), CV_8UC3);
  picture_.setTo(kWhite);
  ids_.create(view.size(), CV_8UC3);
  ids_.setTo(cv::Scalar::all(0));
  stencil_.create(view.size(), CV_8UC3);
  stencil_.setTo(cv::Scalar::all(0));
  added_.clear();
  tiles_x_ = (view.width + kTile - 1) / kTile;
  tiles_y_ = (view.height + kTile - 1) / kTile;
  marked_.assign(size_t(tiles_x_) * size_t(tiles_y_), 0);
  marked_list_.clear();
  tile_pixels_.clear();
  tile_ids_.clear();
  for (int ty = 0; ty < tiles_y_; ++ty)
    for (int tx = 0; tx < tiles_x_; ++tx) {
      const cv::Rect tile(tx * kTile, ty * kTile, std::min(kTile, view.width - tx * kTile),
                          std::min(kTile, view.height - ty * kTile));
      tile_pixels_.push_back(picture_(tile));
      tile_ids_.push_back(ids_(tile));
    }
  changed_.assign(marked_.size(), 0);
  changed_list_.clear();
  tile_routes_.assign(marked_.size(), std::vector<Piece>());
  if (!have_step_) return;
  scale_ = PixelScale::of(canvas_width_, canvas_height_, last().grid_x, last().grid_y);
  reach_ = line_reach(scale_);
  side_.assign(last().paths.size(), 0);
  unlisted_.clear();
  for (int64_t id = 0; id < int64_t(last().paths.size()); ++id) add_route(id);
  mark({0, 0, tiles_x_ - 1, tiles_y_ - 1});
  redraw_marked();
}

StepPicture::StepPicture(int64_t coded_routes)
    : coded_routes_(std::min(coded_routes, kMaxIds)), own_(new StepChangeFinder), changes_(own_.get()) {}

StepPicture::StepPicture(StepChangeFinder& changes, int64_t coded_routes)
    : coded_routes_(std::min(coded_routes, kMaxIds)), changes_(&changes) {}

void StepPicture::update(const Route& route) {
  if (own_) own_->find(route);
  for (int t : changed_list_) changed_[size_t(t)] = 0;
  changed_list_.clear();
  if (!have_step_ || changes_->restarted()) {
    // Everything is drawn afresh from the step's copy.
    changes_->finish(route);
    have_step_ = true;
    set_view(canvas_width_, canvas_height_, view_);
    return;
  }
  for (int id : changes_->changed()) replace_route(size_t(id), route);
  draw_added();
  redraw_marked();
  if (own_) own_->finish(route);
}

void StepPicture::replace_route(size_t id, const Route& route) {
  const Path& now = route.paths[id];
  // A route drawn where there was none is laid over the picture pixel by
  // pixel (draw_added); any other change redraws the tiles it reaches.
  // Its tiles learn of it only when a redraw of tiles needs them (never,
  // while routes are only added).
  const bool addition = last().paths[id].size() < 2 && now.size() >= 2 && drawn_ids(last()) <= coded_routes_;
  if (addition) {
    changes_->take(int(id), route);
    if (side_.size() != last().paths.size()) side_.resize(last().paths.size());
    side_[id] = route_colour(last(), now) == kSideRoute;
    added_.push_back(int(id));
    unlisted_.push_back(int(id));
    return;
  }
  list_in_tiles();
  // The old path's tiles, then the new one's: the copy holds the old path
  // until it is taken.
  mark_route(last().paths[id]);
  remove_route(int64_t(id));
  changes_->take(int(id), route);
  mark_route(last().paths[id]);
  mark_node(int64_t(id));
  add_route(int64_t(id));
}

void StepPicture::list_in_tiles() {
  for (int id : unlisted_) add_route(id);
  unlisted_.clear();
}

template <class Draw>
void StepPicture::for_each_drawn_segment(const Path& path, size_t first, size_t end, Draw draw) const {
  if (first >= end) return;
  auto it = path.at(first);
  cv::Point from = scale_.pixel(it->x, it->y);
  cv::Point last_from(-1, -1), last_to(-1, -1);  // nothing drawn yet
  for (size_t k = first; k < end; ++k) {
    ++it;
    const cv::Point to = scale_.pixel(it->x, it->y);
    // A segment on the very pixels of the one before it (where cells are
    // far below a pixel, most are) sets nothing new.
    const bool repeat = (from == last_from && to == last_to) || (from == to && to == last_to);
    if (!repeat) {
      draw(from, to);
      last_from = from;
      last_to = to;
    }
    from = to;
  }
}

void StepPicture::draw_added() {
  if (added_.empty()) return;
  if (last().grid_x >= 1 && last().grid_y >= 1) {
    const int64_t ids = drawn_ids(last());
    CropPainter painter(cv::Size(canvas_width_, canvas_height_), view_, stencil_);
    painter.set_colour(kWhite);
    for (int id : added_) {
      if (id >= ids) continue;
      const Path& path = last().paths[size_t(id)];
      const uint32_t code = uint32_t(id) + 1;
      const uchar* colour = code_colour(code, side_);
      for_each_drawn_segment(path, 0, path.size() - 1, [&](cv::Point from, cv::Point to) {
        painter.line(from, to, scale_.line_thickness());
        take_stencil(from, to, code, colour);
      });
    }
    for (int id : added_) redraw_node_square(id);
  }
  added_.clear();
}

// Every pixel of a node's square shows the square or a node layer drawn
// over it, never a route: the layers drawn over the square's box alone
// give its pixels.
void StepPicture::redraw_node_square(int64_t id) {
  if (last().node_y < 1) return;
  int i, j;
  last()._id2node(int(id), i, j);
  cv::Point from, to;
  node_square(last(), scale_, i, j, from, to);
  const cv::Rect box =
      cv::Rect(cv::Point(std::min(from.x, to.x), std::min(from.y, to.y)),
               cv::Point(std::max(from.x, to.x) + 1, std::max(from.y, to.y) + 1)) &
      view_;
  if (box.empty()) return;
  cv::Mat pixels = picture_(box - view_.tl());
  CropPainter painter(cv::Size(canvas_width_, canvas_height_), box, pixels);
  draw_node_layers(last(), scale_, painter);
  for (int ty = (box.y - view_.y) / kTile; ty <= (box.br().y - 1 - view_.y) / kTile; ++ty)
    for (int tx = (box.x - view_.x) / kTile; tx <= (box.br().x - 1 - view_.x) / kTile; ++tx)
      note_changed(ty * tiles_x_ + tx);
}

// The stencil pixels the line from `from` to `to` may have set lie in the
// rows of its end pixels widened by the line's reach, and in each row
// within reach + 1 pixels of where the line crosses the rows around it.
void StepPicture::take_stencil(cv::Point from, cv::Point to, uint32_t code, const uchar* colour) {
  const int margin = reach_ + 1;
  const int top = int(std::max<int64_t>(int64_t(std::min(from.y, to.y)) - reach_, view_.y) - view_.y);
  const int bottom =
      int(std::min<int64_t>(int64_t(std::max(from.y, to.y)) + reach_, int64_t(view_.y) + view_.height - 1) - view_.y);
  for (int y = top; y <= bottom; ++y) {
    double xa = from.x, xb = to.x;
    if (from.y != to.y) {
      const double dy = double(to.y - from.y);
      auto x_at = [&](double row) {
        const double t = std::min(1.0, std::max(0.0, (row - from.y) / dy));
        return from.x + t * double(to.x - from.x);
      };
      xa = x_at(double(y + view_.y - margin));
      xb = x_at(double(y + view_.y + margin));
    }
    const int64_t left = std::max<int64_t>(int64_t(std::floor(std::min(xa, xb))) - margin, view_.x) - view_.x;
    const int64_t right =
        std::min<int64_t>(int64_t(std::ceil(std::max(xa, xb))) + margin, int64_t(view_.x) + view_.width - 1) - view_.x;
    uchar* st = stencil_.ptr<uchar>(y);
    uchar* id = ids_.ptr<uchar>(y);
    uchar* px = picture_.ptr<uchar>(y);
    for (int64_t x = left; x <= right; ++x) {
      uchar* sp = st + 3 * x;
      if (sp[0] == 0) continue;
      sp[0] = sp[1] = sp[2] = 0;
      uchar* ip = id + 3 * x;
      const uint32_t below = read_code(ip);
      if (below > code) continue;  // a later route lies over it
      ip[0] = uchar(code);
      ip[1] = uchar(code >> 8);
      ip[2] = uchar(code >> 16);
      // A pixel whose colour is not that of its route code (or white) holds
      // a node square or border dot, which lie over every route: their
      // colours differ from the route colours and white.
      uchar* pp = px + 3 * x;
      const uchar* was = code_colour(below, side_);
      if (pp[0] != was[0] || pp[1] != was[1] || pp[2] != was[2]) continue;
      put_bytes(pp, colour);
      note_changed((y / kTile) * tiles_x_ + int(x) / kTile);
    }
  }
}

void StepPicture::note_changed(int tile) {
  if (changed_[size_t(tile)]) return;
  changed_[size_t(tile)] = 1;
  changed_list_.push_back(tile);
}

std::vector<cv::Rect> StepPicture::changed_area() const {
  // Tiles in runs along their rows.
  std::vector<int> tiles(changed_list_);
  std::sort(tiles.begin(), tiles.end());
  std::vector<cv::Rect> runs;
  for (size_t k = 0; k < tiles.size();) {
    size_t e = k + 1;
    while (e < tiles.size() && tiles[e] == tiles[e - 1] + 1 && tiles[e] % tiles_x_ != 0) ++e;
    const int tx = tiles[k] % tiles_x_, ty = tiles[k] / tiles_x_;
    const cv::Rect run(tx * kTile, ty * kTile, int(e - k) * kTile, kTile);
    runs.push_back(run & cv::Rect(0, 0, view_.width, view_.height));
    k = e;
  }
  return runs;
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
  if (last().node_y < 1 || last().grid_x < 1 || last().grid_y < 1) return;
  const PixelScale s = PixelScale::of(canvas_width_, canvas_height_, last().grid_x, last().grid_y);
  int i, j;
  last()._id2node(int(id), i, j);
  cv::Point from, to;
  node_square(last(), s, i, j, from, to);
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
  const Path& path = last().paths[size_t(id)];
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
  if (piece_stamps_.size() != last().paths.size()) piece_stamps_.resize(last().paths.size());
  if (side_.size() != last().paths.size()) side_.resize(last().paths.size());
  const Path& path = last().paths[size_t(id)];
  side_[size_t(id)] = path.size() >= 2 && route_colour(last(), path) == kSideRoute;
  const size_t segments = path.size();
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
    std::sort(near.begin(), near.end());
    for (const Piece& piece : near) {
      if (piece.id >= ids || !has_route(last(), piece.id)) continue;
      const Path& path = last().paths[size_t(piece.id)];
      const uint32_t code = uint32_t(piece.id) + 1;
      const cv::Scalar colour = coded ? cv::Scalar(code & 0xff, (code >> 8) & 0xff, (code >> 16) & 0xff)
                                      : route_colour(last(), path);
      const size_t c = size_t(piece.chunk);
      for_each_drawn_segment(path, c * kChunk, std::min((c + 1) * kChunk, path.size() - 1),
                             [&](cv::Point from, cv::Point to) {
                               const PixelBox t = pixel_tiles(from, to);
                               for (int ty = t.y0; ty <= t.y1; ++ty)
                                 for (int tx = t.x0; tx <= t.x1; ++tx) {
                                   const int tile = ty * tiles_x_ + tx;
                                   if (!marked_[size_t(tile)]) continue;
                                   CropPainter painter(canvas, tile_crop(tile), drawn_into[size_t(tile)]);
                                   painter.set_colour(colour);
                                   painter.line(from, to, thickness);
                                 }
                             });
    }
  }
  for (int t : marked_list_) {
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
    const uchar* ip = codes.ptr<uchar>(y);
    uchar* pp = pixels.ptr<uchar>(y);
    for (int x = 0; x < codes.cols; ++x, ip += 3, pp += 3) put_bytes(pp, code_colour(read_code(ip), side_));
  }
}
