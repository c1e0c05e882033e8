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

// Pixels a drawn line reaches past the box of its end pixels: none for a
// thin line (its clipped walk stays within that box); a thick line's
// polygon and end circles, and the rounding of the polygon's outline, 2.
int line_reach(const PixelScale& s) { return s.line_thickness() == 1 ? 0 : 2; }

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
  colour_.assign(last().paths.size(), 0);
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
    if (colour_.size() != last().paths.size()) colour_.resize(last().paths.size());
    colour_[id] = uint8_t(route_colour_index(last(), int64_t(id), now));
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
      const uchar* colour = code_colour(code, colour_);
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
      const uchar* was = code_colour(below, colour_);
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
