// Writes the outputs of a ball map's solution for tests that read them with
// real tools (KLayout, rsvg), and what they should find.
//
//   map_outputs CASE DIR
//
// writes DIR/CASE.gds, .oas, .dxf, .svg and .png (2000 pixels a side at
// most) through the program's own output code, and DIR/CASE.expect:
//   map NODE_X NODE_Y PITCH_NM PAD_NM TRACK_NM SPACE_NM LAYERS
//   ball NAME I J KIND LAYER        (KIND o, g or .; LAYER 0 for none)
//   route NAME LAYER X Y            a point halfway along the route's first
//                                   segment, in grid units
//   picture GRID_X GRID_Y WIDTH HEIGHT
// The routes are the map's flow solve; a layered case puts each ring of
// balls on a board layer of its own (the outer ring on the top), as if the
// rings had been routed layer by layer.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas_size.h"
#include "app/save_outputs.h"
#include "model/geometry/route.h"
#include "testing/test_routes.h"

namespace {

struct Case {
  const char* name;
  int64_t pitch, pad, track, space;
  bool layered;
};

const Case kCases[] = {
    {"rules", 1000000, 400000, 100000, 100000, false},
    {"pitch", 800000, 0, 0, 0, false},
    {"unitless", 0, 0, 0, 0, false},
    {"layered", 1000000, 500000, 100000, 100000, true},
};

const std::vector<std::string> kRows = {
    "o.ooooo", "ooggooo", "oog..oo", "oo..goo", "ooooggo", "ooooo.o",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: map_outputs CASE DIR" << std::endl;
    return 2;
  }
  const std::string name = argv[1], dir = argv[2];
  const Case* c = nullptr;
  for (const Case& k : kCases)
    if (name == k.name) c = &k;
  if (!c) {
    std::cerr << "unknown case " << name << std::endl;
    return 2;
  }
  std::shared_ptr<BallMap> map = map_of_rows(kRows);
  map->pitch_nm = c->pitch;
  map->pad_nm = c->pad;
  map->track_nm = c->track;
  map->space_nm = c->space;
  std::shared_ptr<Route> route = get_network_flow_algo();
  route->set_output(stderr);
  route->set_node(map->node_x, map->node_y);
  route->ball_map = map;
  route->compute(Route::StepCallback());
  const int layers = attach_map(*route, map, c->layered);
  std::ofstream expect(dir + "/" + name + ".expect");
  for (int i = 0; i < map->node_x; ++i)
    for (int j = 0; j < map->node_y; ++j) {
      const int id = route->_node2id(i, j);
      const BallKind k = map->at(i, j);
      const int layer = c->layered ? route->path_layers[size_t(id)] : 0;
      expect << "ball " << map->name(i, j) << " " << i << " " << j << " "
             << (k == BallKind::kSignal ? 'o' : k == BallKind::kNoRoute ? 'g' : '.') << " " << layer << "\n";
      const Path& path = route->paths[size_t(id)];
      if (path.size() >= 2) {
        auto it = path.begin();
        const Vertex a = *it++, b = *it;
        expect << "route " << map->name(i, j) << " " << layer << " " << 0.5 * (a.x + b.x) << " " << 0.5 * (a.y + b.y)
               << "\n";
      }
    }
  expect << "map " << map->node_x << " " << map->node_y << " " << c->pitch << " " << c->pad << " " << c->track
         << " " << c->space << " " << layers << "\n";
  const CanvasSize size = image_canvas_size(2000, route->node_x, route->node_y);
  expect << "picture " << route->grid_x << " " << route->grid_y << " " << size.width << " " << size.height << "\n";
  RunOutputs outputs;
  bool ok = true;
  for (const char* kind : {"gds", "oas", "dxf", "svg", "png"})
    ok = outputs.save_image(dir + "/" + name + "." + kind, size, route) && ok;
  ok = outputs.place_all() && ok;
  return ok && expect.good() ? 0 : 1;
}
