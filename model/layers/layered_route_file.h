// Reading a route file of a ball map routed layer by layer.
//
// The file: the header "width 0.15"; for each board layer from the top a
// line "layer N" and that layer's routes, each as its input, line and
// output records, in node-id order; then the map's own lines (from its
// `balls` line) and one line "unescaped NAME" per signal ball that escaped
// on no layer. A route file of one layer has no layer lines.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "model/balls/ball_map.h"
#include "model/layers/layer_check.h"

// Whether the route file at `in` holds layers: its first line after the
// header is a layer line. Reads nothing from `in` (its position is kept).
bool is_layered_route_file(std::istream& in);

struct LayeredRouteFile {
  BallMap map;
  int interval = 0;  // the map's (layered_interval)
  LayeredRoutes routes;
};

// Reads such a file to its end. Throws RouteError naming `file_label`
// (`route file "r.txt"`) and the line for a line that cannot stand where it
// does: records as the writer would not write them, a layer line out of
// order, an unescaped line naming no ball of the map, a map that does not
// read or gives no interval.
LayeredRouteFile read_layered_route_file(std::istream& in, const std::string& file_label, int64_t memory_budget);
