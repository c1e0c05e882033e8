#include "layout/dxf_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "layout/layout_content.h"
#include "layout/layout_geometry.h"
#include "model/util/chunk_buffer.h"

namespace {

using namespace layout;

// A group: its code and value, each on a line. Code 0 (entity starts and
// section markers) is right-aligned in three columns, as readers that
// sniff the format expect at the start of the file.
char* text(char* p, const char* s) {
  const size_t n = std::strlen(s);
  std::memcpy(p, s, n);
  p[n] = '\n';
  return p + n + 1;
}
char* group(char* p, int code, const char* value) {
  if (code == 0) {
    std::memcpy(p, "  0\n", 4);
    p += 4;
  } else {
    p = std::to_chars(p, p + 8, code).ptr;
    *p++ = '\n';
  }
  return text(p, value);
}
char* group(char* p, int code, int64_t value) {
  p = std::to_chars(p, p + 8, code).ptr;
  *p++ = '\n';
  p = std::to_chars(p, p + 24, value).ptr;
  *p++ = '\n';
  return p;
}
// A value in tenths of a unit, written exactly.
char* tenths(char* p, int code, int64_t value) {
  p = std::to_chars(p, p + 8, code).ptr;
  *p++ = '\n';
  if (value < 0) *p++ = '-', value = -value;
  p = std::to_chars(p, p + 24, value / 10).ptr;
  if (value % 10) *p++ = '.', *p++ = char('0' + value % 10);
  *p++ = '\n';
  return p;
}

// A value of database units (1 nm) in micrometres, written exactly.
char* micrometres(char* p, int code, int64_t nm) {
  p = std::to_chars(p, p + 8, code).ptr;
  *p++ = '\n';
  if (nm < 0) *p++ = '-', nm = -nm;
  p = std::to_chars(p, p + 24, nm / 1000).ptr;
  if (const int64_t f = nm % 1000) {
    const char digits[3] = {char('0' + f / 100), char('0' + f / 10 % 10), char('0' + f % 10)};
    int n = 3;
    while (digits[n - 1] == '0') --n;
    *p++ = '.';
    std::memcpy(p, digits, size_t(n));
    p += n;
  }
  *p++ = '\n';
  return p;
}

// The start of an LWPOLYLINE of n points on `layer`.
char* polyline(char* p, const char* layer, size_t n, bool closed, const char* width) {
  p = group(p, 0, "LWPOLYLINE");
  p = group(p, 100, "AcDbEntity");
  p = group(p, 8, layer);
  p = group(p, 100, "AcDbPolyline");
  p = group(p, 90, int64_t(n));
  p = group(p, 70, int64_t(closed ? 1 : 0));
  return group(p, 43, width);
}

// A closed rectangle, corners in tenths of a unit.
char* rectangle(char* p, const char* layer, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  p = polyline(p, layer, 4, true, "0");
  const int64_t xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int k = 0; k < 4; ++k) p = tenths(tenths(p, 10, xs[k]), 20, ys[k]);
  return p;
}

// The LAYER table: the layers of layout_content.h with their colours, so
// that readers list every layer, named and coloured, before reading any
// entity. Layer 0, which every drawing has, is left to the readers, which
// add it themselves. The table's head carries a handle, as readers of this
// version expect (ezdxf's audit repairs one that lacks it); nothing else
// has one, and readers give them out.
char* layer_table(char* p, const std::vector<Layer>& layers) {
  p = group(p, 0, "SECTION");
  p = group(p, 2, "TABLES");
  p = group(p, 0, "TABLE");
  p = group(p, 2, "LAYER");
  p = group(p, 5, "2");
  p = group(p, 100, "AcDbSymbolTable");
  p = group(p, 70, int64_t(layers.size()));
  auto entry = [&](const char* name, int colour) {
    p = group(p, 0, "LAYER");
    p = group(p, 100, "AcDbSymbolTableRecord");
    p = group(p, 100, "AcDbLayerTableRecord");
    p = group(p, 2, name);
    p = group(p, 70, int64_t(0));
    p = group(p, 62, int64_t(colour));
    p = group(p, 6, "CONTINUOUS");
  };
  for (const Layer& n : layers) entry(n.name.c_str(), n.dxf_colour);
  p = group(p, 0, "ENDTAB");
  return group(p, 0, "ENDSEC");
}

const size_t kEntityHead = 128;   // an LWPOLYLINE's groups before its points
const size_t kPointText = 2 * 16;  // "10\n" and "20\n", 11-digit numbers

}  // namespace

namespace {

// The micrometres of a value in database units, as a group's value text.
std::string micrometre_text(int64_t nm) {
  char buffer[40];
  char* end = micrometres(buffer, 0, nm);
  return std::string(buffer + 2, end - 1);  // without the code's line and the line end
}

// A round pad or via: a CIRCLE, which layout tools read as a disc.
char* circle(char* p, const char* layer, int64_t x, int64_t y, int64_t diameter) {
  p = group(p, 0, "CIRCLE");
  p = group(p, 100, "AcDbEntity");
  p = group(p, 8, layer);
  p = group(p, 100, "AcDbCircle");
  p = micrometres(micrometres(p, 10, x), 20, y);
  return micrometres(p, 40, (diameter + 1) / 2);
}

// A rectangle of database units.
char* nm_rectangle(char* p, const char* layer, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  p = polyline(p, layer, 4, true, "0");
  const int64_t xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int k = 0; k < 4; ++k) p = micrometres(micrometres(p, 10, xs[k]), 20, ys[k]);
  return p;
}

// A text of `height` centred on (x, y): both its points are the centre, as
// the alignment point is where a centred text stands.
char* label(char* p, const char* layer, int64_t x, int64_t y, int64_t height, const std::string& s) {
  p = group(p, 0, "TEXT");
  p = group(p, 100, "AcDbEntity");
  p = group(p, 8, layer);
  p = group(p, 100, "AcDbText");
  p = micrometres(micrometres(p, 10, x), 20, y);
  p = micrometres(p, 40, height);
  p = group(p, 1, s.c_str());
  p = group(p, 72, int64_t(1));  // centred
  p = micrometres(micrometres(p, 11, x), 21, y);
  p = group(p, 100, "AcDbText");
  return group(p, 73, int64_t(2));  // middle
}

// A plain array's drawing: grid units are micrometres, whole numbers, and
// the pins' corners tenths.
bool write_plain_entities(const Route& route, ChunkBuffer& out) {
  char* p;
  for (const Path& path : route.paths) {
    if (path.size() < 2) continue;
    if (!(p = out.room(kEntityHead + kPointText * path.size()))) return false;
    p = polyline(p, layer_name(kRouteLayer, route_type(route, path)), path.size(), false, "0.5");
    for (const Vertex& v : path) p = group(group(p, 10, int64_t(v.x)), 20, int64_t(v.y));
    out.done(p);
  }
  const bool pins = for_each_ball(route, [&](int, int, int64_t, int64_t x, int64_t y, PinKind kind) {
    char* q = out.room(kEntityHead + 4 * kPointText);
    if (!q) return false;
    const char* layer = layer_name(kPinLayer, pin_type(kind));
    const int64_t half = 10 * kPinHalfSide / kUnitsPerGrid;
    out.done(rectangle(q, layer, 10 * x - half, 10 * y - half, 10 * x + half, 10 * y + half));
    return true;
  });
  if (!pins || !(p = out.room(kEntityHead + 4 * kPointText + 64))) return false;
  out.done(rectangle(p, layer_name(kOutlineLayer, kOutlineType), 0, 0, 10 * (int64_t(route.grid_x) - 1),
                     10 * (int64_t(route.grid_y) - 1)));
  return true;
}

// A map's drawing, in the database units of layout_geometry.h written as
// micrometres.
bool write_map_entities(const Route& route, const Geometry& g, const std::vector<Layer>& layers, ChunkBuffer& out) {
  auto name_of = [&layers](int layer, int datatype) {
    for (const Layer& l : layers)
      if (l.layer == layer && l.datatype == datatype) return l.name.c_str();
    return "0";
  };
  const std::string width = micrometre_text(g.route_width);
  char* p;
  for (size_t id = 0; id < route.paths.size(); ++id) {
    const Path& path = route.paths[id];
    if (path.size() < 2) continue;
    if (!(p = out.room(kEntityHead + kPointText * path.size()))) return false;
    const char* layer = g.board_layers > 0 ? name_of(board_route_layer(board_layer(route, int64_t(id))), 0)
                                           : name_of(kRouteLayer, route_type(route, path));
    p = polyline(p, layer, path.size(), false, width.c_str());
    for (const Vertex& v : path) p = micrometres(micrometres(p, 10, g.x(v.x)), 20, g.y(v.y));
    out.done(p);
  }
  auto pad = [&](char* q, const char* layer, int64_t x, int64_t y, int64_t diameter, int64_t half) {
    return diameter > 0 ? circle(q, layer, x, y, diameter) : nm_rectangle(q, layer, x - half, y - half, x + half, y + half);
  };
  bool ok = for_each_ball(route, [&](int, int, int64_t, int64_t x, int64_t y, PinKind kind) {
    char* q = out.room(kEntityHead + 4 * kPointText);
    if (!q) return false;
    out.done(pad(q, name_of(kPinLayer, pin_type(kind)), g.x(x), g.y(y), g.pad_diameter, g.pin_half_side));
    return true;
  });
  if (ok && g.board_layers > 0)
    ok = for_each_ball(route, [&](int, int, int64_t id, int64_t x, int64_t y, PinKind kind) {
      if (!has_via(route, id, kind)) return true;
      char* q = out.room(kEntityHead + 4 * kPointText);
      if (!q) return false;
      out.done(pad(q, name_of(kViaLayer, kViaType), g.x(x), g.y(y), g.via_diameter, g.via_half_side));
      return true;
    });
  if (!ok || !(p = out.room(kEntityHead + 4 * kPointText + 64))) return false;
  out.done(nm_rectangle(p, name_of(kOutlineLayer, kOutlineType), g.outline_x0, std::min(g.outline_y0, g.outline_y1),
                        g.outline_x1, std::max(g.outline_y0, g.outline_y1)));
  if (!route.ball_map) return true;
  const BallMap& map = *route.ball_map;
  return for_each_ball(route, [&](int i, int j, int64_t, int64_t x, int64_t y, PinKind) {
    char* q = out.room(kEntityHead + 4 * kPointText + 64);
    if (!q) return false;
    out.done(label(q, name_of(kNameLayer, kNameType), g.x(x), g.y(y), g.text_height, map.name(i, j)));
    return true;
  });
}

}  // namespace

bool write_dxf_layout(const Route& route, const ByteSink& sink) {
  const Geometry g = geometry_of(route);
  const std::vector<Layer> layers = layers_of(route, g.board_layers);
  ChunkBuffer out(sink);
  char* p = out.room(2048 + 160 * layers.size());
  if (!p) return false;
  p = group(p, 0, "SECTION");
  p = group(p, 2, "HEADER");
  p = group(group(p, 9, "$ACADVER"), 1, "AC1015");
  p = group(group(p, 9, "$INSUNITS"), 70, int64_t(13));  // micrometres
  p = group(p, 0, "ENDSEC");
  p = layer_table(p, layers);
  p = group(p, 0, "SECTION");
  out.done(group(p, 2, "ENTITIES"));
  const bool ok = g.map || g.board_layers > 0 ? write_map_entities(route, g, layers, out) : write_plain_entities(route, out);
  if (!ok || !(p = out.room(64))) return false;
  out.done(group(group(p, 0, "ENDSEC"), 0, "EOF"));
  return out.finish();
}
