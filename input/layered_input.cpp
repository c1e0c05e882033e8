// The input adapter's reading of a layered route file.
#include <iostream>

#include "input/input_adapter.h"
#include "input/map_solution.h"
#include "model/geometry/loaded_length.h"
#include "model/layers/layer_check.h"
#include "model/layers/layered_route_file.h"
#include "model/threads/usable_threads.h"
#include "model/util/available_memory.h"

// Returns false before setting any member here when the stream holds no layered route file, so
// true means that the whole load ran.
bool RouteInputAdapterImpl::load_layered(std::istream& in) {
  if (!is_layered_route_file(in)) return false;
  loaded_.route_file = true;
  LayeredRouteFile file = read_layered_route_file(in, file_text(), available_memory_bytes());
  if (in.bad()) throw RouteError("cannot read " + file_text());
  const BallMap& map = file.map;
  if (expected_x_ > 0 && (expected_x_ != map.node_x || expected_y_ != map.node_y))
    refuse(": the command line's " + std::to_string(expected_x_) + "x" + std::to_string(expected_y_) +
           " array does not match its " + std::to_string(map.node_x) + "x" + std::to_string(map.node_y) +
           " ball map");
  set_node(map.node_x, map.node_y);
  const int k = file.interval;
  // Balls stand at multiples of k and the borders at 0 and k * (node_x + 1), both counted: 2 balls
  // at interval 2 give points 0 to 6, so 7.
  grid_x = k * (node_x + 1) + 1;
  grid_y = k * (node_y + 1) + 1;
  // Each signal ball's first route, for drawing; the check names the rest.
  paths.assign(map.kinds.size(), Path());
  path_layers.assign(map.kinds.size(), 0);
  for (const LayeredRoutes::Entry& e : file.routes.routes) {
    // A layer has to fit the uint8_t of path_layers, where 0 is kept to mean that the ball has no
    // route yet.
    if (e.path.size() < 2 || e.layer < 1 || e.layer > 255) continue;
    const int b = ball_at(map, k, e.path.front());
    if (b < 0 || map.kinds[size_t(b)] != BallKind::kSignal || path_layers[size_t(b)] != 0) continue;
    paths[size_t(b)] = e.path;
    path_layers[size_t(b)] = uint8_t(e.layer);
  }
  if (!check_layered_routes(map, k, file.routes, problems))
    unchecked = "the grid is too large to check layer by layer";
  // The balls listed as not escaped that have no route on any layer.
  std::vector<char> not_escaped(map.kinds.size(), 0);
  // Reads path_layers, so it must follow the loop that fills it; ids outside the map are skipped.
  for (int id : file.routes.unescaped)
    if (id >= 0 && size_t(id) < not_escaped.size()) not_escaped[size_t(id)] = path_layers[size_t(id)] == 0;
  // Moves the map that `map` refers to, so everything that reads `map` has to come before this;
  // later code goes through ball_map.
  ball_map = std::make_shared<const BallMap>(std::move(file.map));
  std::cout << loaded_length(paths, usable_threads()) << std::endl;
  if (!unchecked.empty()) std::cerr << unchecked << std::endl;
  problems.print(std::cerr);
  unescaped_balls = name_unescaped_balls(*ball_map, not_escaped, std::cerr);
  return true;
}
