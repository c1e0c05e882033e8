/*
 * Cuts a solution routed on several board layers into one solution per layer and draws crops of
 * it. board_layer_view copies the grid and keeps just the asked layer's routes. BoardLayerPictures
 * builds that copy and its RouteView on first use and keeps both, so later draws of the layer
 * reuse them.
 */
#include "window/board_layer_view.h"

#include <algorithm>

namespace {

// A solution that computes nothing: it holds what it is given.
class Held : public Route {
 public:
  void compute(StepCallback) override {}
};

}  // namespace

int board_layer_count(const Route& route) {
  int layers = 0;
  for (uint8_t layer : route.path_layers) layers = std::max<int>(layers, layer);
  return layers;
}

std::unique_ptr<Route> board_layer_view(const Route& route, int layer) {
  auto view = std::make_unique<Held>();
  view->node_x = route.node_x;
  view->node_y = route.node_y;
  view->grid_x = route.grid_x;
  view->grid_y = route.grid_y;
  view->paths.resize(route.paths.size());
  view->path_layers.assign(route.paths.size(), 0);
  std::shared_ptr<BallMap> map;
  if (route.ball_map) map = std::make_shared<BallMap>(*route.ball_map);
  for (size_t id = 0; id < route.paths.size(); ++id) {
    // A position without an entry counts as layer 0. For layer 2, balls on layers 1, 2 and 3
    // become freed, routed, and marked 3 with an empty path.
    const int on = id < route.path_layers.size() ? route.path_layers[id] : 0;
    if (on == layer) view->paths[id] = route.paths[id];
    if (on >= layer) {
      // Routed here, or a via down to its layer.
      view->path_layers[id] = uint8_t(on);
    } else if (on > 0 && map && id < map->kinds.size()) {
      map->kinds[id] = BallKind::kNone;  // escaped above: its point is free
    }
  }
  view->ball_map = map;
  return view;
}

BoardLayerPictures::BoardLayerPictures(const Route& route)
    : route_(route), copies_(size_t(board_layer_count(route))), views_(copies_.size()) {}

const RouteView& BoardLayerPictures::view(int layer) {
  const size_t k = size_t(layer - 1);
  if (!views_[k]) {
    copies_[k] = board_layer_view(route_, layer);
    views_[k] = std::make_unique<RouteView>(*copies_[k], false);
  }
  return *views_[k];
}

ZoomWindow::DrawView BoardLayerPictures::draw(int layer) {
  return [this, layer](int width, int height, cv::Rect crop) -> const cv::Mat& {
    // The layers share this one picture, so drawing one overwrites what was returned for another.
    view(layer).render(width, height, crop, picture_);
    return picture_;
  };
}
