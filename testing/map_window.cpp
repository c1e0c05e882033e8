// Shows the final window of a ball map routed layer by layer, for the
// window tests, after writing the pictures it should show.
//
//   map_window DIR
//
// The map is 7 x 7 balls with g balls and positions without a ball, its
// flow solve put on board layers ring by ring (the outer ring on the top).
// Writes DIR/all-SIZE.png and DIR/L1-SIZE.png, DIR/L2-SIZE.png, ..., the
// whole pictures of every layer and of each board layer alone at the
// window's canvas for sizes 650 and 1300 (zoom levels 0 and 1, the
// deepest for this grid), then shows the final window as the program
// does, until a key ends it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <opencv2/imgcodecs.hpp>

#include "app/canvas_size.h"
#include "app/window_display.h"
#include "model/geometry/route.h"
#include "testing/test_routes.h"
#include "view/visualization.h"
#include "window/board_layer_view.h"
#include "window/display.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: map_window DIR" << std::endl;
    return 2;
  }
  const std::string dir = argv[1];
  auto map = map_of_rows({"oooooo.", "o.ggooo", "oog.ooo", "oooo.go", "ooogooo", "o.ooooo", "ooooooo"});
  std::shared_ptr<Route> route = get_network_flow_algo();
  route->set_output(stderr);
  route->set_node(map->node_x, map->node_y);
  route->ball_map = map;
  route->compute(Route::StepCallback());
  attach_map(*route, map, true);
  for (int size : {650, 1300}) {
    const CanvasSize c = window_canvas_size(size, route->node_x, route->node_y);
    for (int layer = 0; layer <= board_layer_count(*route); ++layer) {
      std::shared_ptr<Route> shown = layer == 0 ? route : std::shared_ptr<Route>(board_layer_view(*route, layer));
      Visualization vis(int(c.width), int(c.height));
      vis.draw_route(shown);
      const std::string name = (layer == 0 ? std::string("all") : "L" + std::to_string(layer));
      if (!cv::imwrite(dir + "/" + name + "-" + std::to_string(size) + ".png", vis.canvas)) return 1;
    }
  }
  WindowDisplay windows(route->node_x, route->node_y, 650, display_available());
  windows.final(*route, route->length());
  std::printf("\n");
  return 0;
}
