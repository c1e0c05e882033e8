// One board layer of a ball map routed layer by layer, as a solution of its
// own for the pictures: what the layer holds as seen from above.
//
// Layer b of a solution shows
//   - the routes of board layer b, in its colour;
//   - the balls still to escape there: those routed on layer b (routed
//     pins), those whose route lies below (their vias pass through layer b:
//     drawn as vias, drawing_geometry.h's kViaBall) and those with no route
//     at all (unrouted pins);
//   - the `g` balls, whose vias go down to the planes;
//   - nothing at the balls routed above layer b: their points are free
//     there.
// Cost: a copy of the routes of layer b and of the map's kinds.
#pragma once

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "model/geometry/route.h"
#include "window/route_view.h"
#include "window/zoom_window.h"

// The highest board layer of the route's paths; 0 for a solution on one
// layer.
int board_layer_count(const Route& route);

// The solution `route` shows on board layer `layer` (1 = top). The copy
// owns what it holds: it outlives nothing of `route`.
std::unique_ptr<Route> board_layer_view(const Route& route, int layer);

// The window's pictures of each board layer of a solution: each layer's
// copy and route index, made when the layer is first shown (the route is
// a map's, far smaller than the arrays the index was made for, so the
// pictures are drawn at once, not ahead). The route must outlive this
// object and not change.
class BoardLayerPictures {
 public:
  explicit BoardLayerPictures(const Route& route);
  int layers() const { return int(views_.size()); }
  // Draws crops of board layer `layer` (1 .. layers()).
  ZoomWindow::DrawView draw(int layer);

 private:
  const RouteView& view(int layer);
  const Route& route_;
  std::vector<std::unique_ptr<Route>> copies_;
  std::vector<std::unique_ptr<RouteView>> views_;
  cv::Mat picture_;
};
