// Writes the outputs of a ball map's solution for tests that read them with
// real tools (KLayout, rsvg), and what they should find.
//
//   map_outputs CASE DIR
//
// writes DIR/CASE.gds, .oas, .dxf, .svg and .png (2000 pixels a side at
// most) through the program's own output code, and DIR/CASE.expect:
//   map NODE_X NODE_Y PITCH_NM PAD_NM TRACK_NM SPACE_NM LAYERS
//   ball NAME I J KIND LAYER        (KIND o, g or .; LAYER 0 for none)
// The routes are a flow solve of the full array with the routes of the
// positions that are no signal ball dropped; a layered case puts each
// ring of balls on a board layer of its own (the outer ring on the top).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas_size.h"
#include "app/save_outputs.h"
#include "model/geometry/route.h"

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

const char* const kRows[] = {
    "o.ooooo", "ooggooo", "oog..oo", "oo..goo", "ooooggo", "ooooo.o",
};

std::shared_ptr<BallMap> make_map(const Case& c) {
  auto map = std::make_shared<BallMap>();
  map->node_y = int(sizeof kRows / sizeof kRows[0]);
  map->node_x = int(std::string(kRows[0]).size());
  map->kinds.resize(size_t(map->node_x) * size_t(map->node_y));
  for (int j = 0; j < map->node_y; ++j)
    for (int i = 0; i < map->node_x; ++i) {
      const char k = kRows[j][i];
      map->kinds[size_t(i) * size_t(map->node_y) + size_t(j)] =
          k == 'o' ? BallKind::kSignal : k == 'g' ? BallKind::kNoRoute : BallKind::kNone;
    }
  map->pitch_nm = c.pitch;
  map->pad_nm = c.pad;
  map->track_nm = c.track;
  map->space_nm = c.space;
  return map;
}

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
  std::shared_ptr<BallMap> map = make_map(*c);
  std::shared_ptr<Route> route = get_network_flow_algo();
  route->set_output(stderr);
  route->set_node(map->node_x, map->node_y);
  route->compute(Route::StepCallback());
  route->ball_map = map;
  std::ofstream expect(dir + "/" + name + ".expect");
  if (c->layered) route->path_layers.assign(route->paths.size(), 0);
  int layers = 0;
  for (int i = 0; i < map->node_x; ++i)
    for (int j = 0; j < map->node_y; ++j) {
      const int id = route->_node2id(i, j);
      const BallKind k = map->at(i, j);
      if (k != BallKind::kSignal) route->paths[size_t(id)] = Path();
      int layer = 0;
      if (c->layered && k == BallKind::kSignal) {
        const int ring = std::min(std::min(i, map->node_x - 1 - i), std::min(j, map->node_y - 1 - j));
        layer = ring + 1;
        route->path_layers[size_t(id)] = uint8_t(layer);
        layers = std::max(layers, layer);
      }
      expect << "ball " << map->name(i, j) << " " << i << " " << j << " "
             << (k == BallKind::kSignal ? 'o' : k == BallKind::kNoRoute ? 'g' : '.') << " " << layer << "\n";
    }
  expect << "map " << map->node_x << " " << map->node_y << " " << c->pitch << " " << c->pad << " " << c->track
         << " " << c->space << " " << layers << "\n";
  RunOutputs outputs;
  bool ok = true;
  for (const char* kind : {"gds", "oas", "dxf", "svg", "png"}) {
    const CanvasSize size = image_canvas_size(2000, route->node_x, route->node_y);
    ok = outputs.save_image(dir + "/" + name + "." + kind, size, route) && ok;
  }
  ok = outputs.place_all() && ok;
  return ok && expect.good() ? 0 : 1;
}
