// What a layout of a solution holds, the same in GDSII, OASIS and DXF.
//
// One top cell, ESCAPE_<node_x>X<node_y>. Coordinates are the route
// file's grid coordinates: one grid unit is one user unit (1 um in layout
// tools), and GDSII and OASIS store them in database units of 1/1000 of a
// grid unit, so that widths and half sides of a fraction of a unit are
// whole numbers. The y axis is the route file's: it points down in the
// picture and up in layout tools, so a layout shows the picture mirrored
// top to bottom.
//
//   layer 1, datatype 0   ROUTES_SIDE    routes that end on the left or right border
//   layer 1, datatype 1   ROUTES_EDGE    routes that end on the top or bottom border
//   layer 2, datatype 0   PINS           pins with a route, squares of 0.4 units a side
//   layer 2, datatype 1   PINS_UNROUTED  pins without a route
//   layer 3, datatype 0   OUTLINE        the grid's outline, (0, 0) to (grid_x - 1, grid_y - 1)
//
// The names are DXF's layers (it has no numbers) and OASIS's LAYERNAME
// records, so that tools show them beside or instead of the numbers.
//
// A route is one path through its points in node order, half a grid unit
// wide with flush ends; a node without a route (fewer than two points) has
// no path.
//
// A ball map's layout (layout_geometry.h says where things lie) has
//   layer 2, datatype 2   PINS_NO_ROUTE  balls that need no route
//   layer 4, datatype 0   BALL_NAMES     each ball's name, a text at its centre
// and nothing at positions without a ball; pins are round pads where the
// map gives a pad. A map routed layer by layer has, instead of the two
// route layers, one per board layer, and its vias:
//   layer 10, datatype 0  VIAS           a via at each ball whose route lies below the top
//   layer 11, datatype 0  L1_ROUTES      the routes of the top layer
//   layer 12, datatype 0  L2_ROUTES      ... and so on down
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry/route.h"

namespace layout {

enum class Format { kNone, kGds, kOasis, kDxf };

// The layout format a file name asks for by its extension, in any case:
// ".gds", ".oas" or ".dxf"; kNone for anything else.
Format format_of(const std::string& file_name);
const char* format_name(Format f);

// Database units (GDSII, OASIS) per grid unit.
constexpr int64_t kUnitsPerGrid = 1000;
// Coordinates are 32-bit integers of database units in GDSII, and in the
// layout tools that read OASIS: grid coordinates up to this size fit.
constexpr int64_t kMaxGridCoordinate = INT32_MAX / kUnitsPerGrid;

constexpr int kRouteLayer = 1;
constexpr int kSideRouteType = 0;  // ends on the left or right border
constexpr int kEdgeRouteType = 1;  // ends on the top or bottom border
constexpr int kPinLayer = 2;
constexpr int kRoutedPinType = 0;
constexpr int kUnroutedPinType = 1;
constexpr int kNoRoutePinType = 2;  // a map's balls that need no route
constexpr int kOutlineLayer = 3;
constexpr int kOutlineType = 0;
constexpr int kNameLayer = 4;  // a map's ball names, as texts
constexpr int kNameType = 0;
constexpr int kViaLayer = 10;  // a layered map's vias
constexpr int kViaType = 0;
constexpr int kBoardRouteBase = 10;  // board layer b's routes on layer 10 + b

// A layer's name, and its colour in DXF's colour index (the picture's where
// it has one: cyan and green routes, blue pins; unrouted pins red).
struct LayerName {
  int layer, datatype;
  const char* name;
  int dxf_colour;
};
constexpr LayerName kLayerNames[] = {
    {kRouteLayer, kSideRouteType, "ROUTES_SIDE", 4}, {kRouteLayer, kEdgeRouteType, "ROUTES_EDGE", 3},
    {kPinLayer, kRoutedPinType, "PINS", 5},          {kPinLayer, kUnroutedPinType, "PINS_UNROUTED", 1},
    {kOutlineLayer, kOutlineType, "OUTLINE", 7},
};
// The name of a layer and datatype of the table above.
const char* layer_name(int layer, int datatype);

// In database units.
constexpr int64_t kRouteWidth = kUnitsPerGrid / 2;
constexpr int64_t kPinHalfSide = kUnitsPerGrid / 5;

// "ESCAPE_100X100".
std::string cell_name(const Route& route);

// The datatype of a route with at least two points: the picture's two
// classes (drawing_geometry.h's route_colour).
int route_type(const Route& route, const Path& path);

// The line of a layout whose grid cannot be written in 32-bit database
// units: empty when grid_x and grid_y fit.
std::string grid_problem(Format f, int64_t grid_x, int64_t grid_y);
// The same known from the node counts alone, before solving: the smallest
// grid any interval gives (interval 1) does not fit.
std::string node_count_problem(Format f, int64_t node_x, int64_t node_y);
// The same for a map's layout, whose largest coordinate is `extent`
// database units.
std::string extent_problem(Format f, int64_t extent);
// The line of a route point that does not fit (a loaded route far off its
// grid).
std::string point_problem(Format f, const Vertex& v);
inline bool fits(const Vertex& v) {
  return v.x >= -kMaxGridCoordinate && v.x <= kMaxGridCoordinate && v.y >= -kMaxGridCoordinate &&
         v.y <= kMaxGridCoordinate;
}

enum class PinKind { kRouted, kUnrouted, kNoRoute };

// The datatype of a pin of that kind on kPinLayer.
inline int pin_type(PinKind kind) {
  return kind == PinKind::kRouted ? kRoutedPinType : kind == PinKind::kUnrouted ? kUnroutedPinType : kNoRoutePinType;
}

// Calls ball(i, j, id, x, y, kind) for every ball in node order, at its
// grid point (x, y), until it returns false; false then. Every node of a
// plain array is a ball; a map's positions without a ball are passed over,
// and its balls that need no route are of kind kNoRoute.
template <class Ball>
bool for_each_ball(const Route& route, Ball ball) {
  const BallMap* map = route.ball_map.get();
  for (int i = 0; i < route.node_x; ++i)
    for (int j = 0; j < route.node_y; ++j) {
      int x, y;
      route._node2grid(i, j, x, y);
      const int64_t id = route._node2id(i, j);
      PinKind kind = id < int64_t(route.paths.size()) && route.paths[size_t(id)].size() >= 2 ? PinKind::kRouted
                                                                                              : PinKind::kUnrouted;
      if (map && id < int64_t(map->kinds.size())) {
        const BallKind b = map->kinds[size_t(id)];
        if (b == BallKind::kNone) continue;
        if (b == BallKind::kNoRoute) kind = PinKind::kNoRoute;
      }
      if (!ball(i, j, id, int64_t(x), int64_t(y), kind)) return false;
    }
  return true;
}

// The board layer of node `id`'s route in a layered solution, 0 for none.
inline int board_layer(const Route& route, int64_t id) {
  return id < int64_t(route.path_layers.size()) ? route.path_layers[size_t(id)] : 0;
}

// Whether a layered solution has a via at node `id`: a signal ball that
// does not escape on the top layer drops one in its pad, down to the layer
// its route is on, or through every layer where it escapes on none.
inline bool has_via(const Route& route, int64_t id, PinKind kind) {
  return !route.path_layers.empty() && kind != PinKind::kNoRoute && board_layer(route, id) != 1;
}

// A layer of a layout: its numbers, its name and its colour in DXF.
struct Layer {
  int layer, datatype;
  std::string name;
  int dxf_colour;
};
// The layers of the route's layout, in the order of their numbers: a
// plain array's are kLayerNames. A ball map adds PINS_NO_ROUTE and
// BALL_NAMES; a map routed layer by layer has one routing layer per board
// layer, L1_ROUTES, L2_ROUTES, ... (layers 11, 12, ...) after VIAS
// (layer 10), instead of ROUTES_SIDE and ROUTES_EDGE.
std::vector<Layer> layers_of(const Route& route, int board_layers);
// The layer number of board layer b's routes.
inline int board_route_layer(int b) { return kBoardRouteBase + b; }

}  // namespace layout
