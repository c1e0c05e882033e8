/*
 * Answers the questions the layout code asks about a format: which one a file name means, which
 * layers exist under which numbers, and whether coordinates fit. The fit checks return a ready
 * line of text, empty when all is well. node_count_problem passes the smallest grid to
 * grid_problem, so both apply one limit. Nothing here keeps state between calls.
 */
#include "layout/layout_content.h"

#include <cctype>

namespace layout {

namespace {

std::string limit_text(Format f) {
  return std::string(format_name(f)) + " coordinates are 32-bit integers of 1/" + std::to_string(kUnitsPerGrid) +
         " grid unit, at most " + std::to_string(kMaxGridCoordinate) + " grid units";
}

}  // namespace

Format format_of(const std::string& file_name) {
  // Without this, size() - 4 would wrap round for a shorter name and substr would throw.
  if (file_name.size() < 4) return Format::kNone;
  std::string tail = file_name.substr(file_name.size() - 4);
  // tolower is undefined for negative values, which a plain char above 127 can be.
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (tail == ".gds") return Format::kGds;
  if (tail == ".oas") return Format::kOasis;
  if (tail == ".dxf") return Format::kDxf;
  return Format::kNone;
}

const char* layer_name(int layer, int datatype) {
  for (const LayerName& n : kLayerNames)
    if (n.layer == layer && n.datatype == datatype) return n.name;
  return "";
}

const char* format_name(Format f) {
  switch (f) {
    case Format::kGds: return "GDSII";
    case Format::kOasis: return "OASIS";
    case Format::kDxf: return "DXF";
    default: return "layout";
  }
}

std::string cell_name(const Route& route) {
  return "ESCAPE_" + std::to_string(route.node_x) + "X" + std::to_string(route.node_y);
}

// The path must not be empty. Its last x alone decides, so a route ending in a corner counts as a
// side route: with grid_x 7, a last x of 0 or 6 gives kSideRouteType.
int route_type(const Route& route, const Path& path) {
  const int last_x = path.back().x;
  return last_x == 0 || last_x == route.grid_x - 1 ? kSideRouteType : kEdgeRouteType;
}

std::vector<Layer> layers_of(const Route& route, int board_layers) {
  std::vector<Layer> out;
  auto add = [&out](int layer, int datatype, const std::string& name, int colour) {
    out.push_back(Layer{layer, datatype, name, colour});
  };
  const bool map = route.ball_map != nullptr;
  if (board_layers == 0) {
    for (const LayerName& n : kLayerNames) {
      // Slipped in just before the outline, so that 2/2 follows 2/1 and the list stays in number
      // order.
      if (n.layer == kOutlineLayer && map) add(kPinLayer, kNoRoutePinType, "PINS_NO_ROUTE", 8);
      add(n.layer, n.datatype, n.name, n.dxf_colour);
    }
  } else {
    // The routes of the board layers in the picture's colours: green, orange,
    // magenta, cyan, brown, olive, and round again.
    static const int kBoardColours[] = {3, 30, 6, 4, 34, 50};
    add(kPinLayer, kRoutedPinType, "PINS", 5);
    add(kPinLayer, kUnroutedPinType, "PINS_UNROUTED", 1);
    if (map) add(kPinLayer, kNoRoutePinType, "PINS_NO_ROUTE", 8);
    add(kOutlineLayer, kOutlineType, "OUTLINE", 7);
    if (map) add(kNameLayer, kNameType, "BALL_NAMES", 7);
    add(kViaLayer, kViaType, "VIAS", 2);
    // Board layers count from 1, colours from 0: layer 7 takes index 6 % 6 = 0, the first colour
    // again.
    for (int b = 1; b <= board_layers; ++b)
      add(board_route_layer(b), 0, "L" + std::to_string(b) + "_ROUTES", kBoardColours[(b - 1) % 6]);
    // The ball names are already in the list; going on would add them twice.
    return out;
  }
  if (map) add(kNameLayer, kNameType, "BALL_NAMES", 7);
  return out;
}

std::string grid_problem(Format f, int64_t grid_x, int64_t grid_y) {
  // DXF's coordinates are decimal numbers of any size.
  if (f == Format::kDxf) return std::string();
  // The last point's coordinate is one less than the point count, so 2147484 points still fit a
  // limit of 2147483.
  if (grid_x - 1 <= kMaxGridCoordinate && grid_y - 1 <= kMaxGridCoordinate) return std::string();
  return "the grid " + std::to_string(grid_x) + "x" + std::to_string(grid_y) + " does not fit: " + limit_text(f);
}

std::string node_count_problem(Format f, int64_t node_x, int64_t node_y) {
  // Interval 1 needs the nodes plus a border point at either end, hence + 2.
  if (grid_problem(f, node_x + 2, node_y + 2).empty()) return std::string();
  return std::to_string(node_x) + " x " + std::to_string(node_y) + " pins need a grid of at least " +
         std::to_string(node_x + 2) + "x" + std::to_string(node_y + 2) + ": " + limit_text(f);
}

std::string extent_problem(Format f, int64_t extent) {
  // The extent is already in database units, so it is compared without kUnitsPerGrid.
  if (f == Format::kDxf || extent <= INT32_MAX) return std::string();
  return "the layout reaches " + std::to_string(extent) + " nm, beyond " + format_name(f) +
         "'s 32-bit coordinates of 1 nm";
}

std::string point_problem(Format f, const Vertex& v) {
  return "the route point (" + std::to_string(v.x) + "," + std::to_string(v.y) + ") does not fit: " + limit_text(f);
}

}  // namespace layout
