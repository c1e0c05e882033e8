#include "layout/dxf_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "layout/layout_content.h"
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
char* layer_table(char* p) {
  p = group(p, 0, "SECTION");
  p = group(p, 2, "TABLES");
  p = group(p, 0, "TABLE");
  p = group(p, 2, "LAYER");
  p = group(p, 5, "2");
  p = group(p, 100, "AcDbSymbolTable");
  p = group(p, 70, int64_t(std::size(kLayerNames)));
  auto entry = [&](const char* name, int colour) {
    p = group(p, 0, "LAYER");
    p = group(p, 100, "AcDbSymbolTableRecord");
    p = group(p, 100, "AcDbLayerTableRecord");
    p = group(p, 2, name);
    p = group(p, 70, int64_t(0));
    p = group(p, 62, int64_t(colour));
    p = group(p, 6, "CONTINUOUS");
  };
  for (const LayerName& n : kLayerNames) entry(n.name, n.dxf_colour);
  p = group(p, 0, "ENDTAB");
  return group(p, 0, "ENDSEC");
}

const size_t kEntityHead = 128;   // an LWPOLYLINE's groups before its points
const size_t kPointText = 2 * 16;  // "10\n" and "20\n", 11-digit numbers

}  // namespace

bool write_dxf_layout(const Route& route, const ByteSink& sink) {
  ChunkBuffer out(sink);
  char* p = out.room(2048);
  if (!p) return false;
  p = group(p, 0, "SECTION");
  p = group(p, 2, "HEADER");
  p = group(group(p, 9, "$ACADVER"), 1, "AC1015");
  p = group(group(p, 9, "$INSUNITS"), 70, int64_t(13));  // micrometres
  p = group(p, 0, "ENDSEC");
  p = layer_table(p);
  p = group(p, 0, "SECTION");
  out.done(group(p, 2, "ENTITIES"));
  for (const Path& path : route.paths) {
    if (path.size() < 2) continue;
    if (!(p = out.room(kEntityHead + kPointText * path.size()))) return false;
    p = polyline(p, layer_name(kRouteLayer, route_type(route, path)), path.size(), false, "0.5");
    for (const Vertex& v : path) p = group(group(p, 10, int64_t(v.x)), 20, int64_t(v.y));
    out.done(p);
  }
  const bool pins = for_each_pin(route, [&](int64_t x, int64_t y, bool routed) {
    char* q = out.room(kEntityHead + 4 * kPointText);
    if (!q) return false;
    const char* layer = layer_name(kPinLayer, routed ? kRoutedPinType : kUnroutedPinType);
    const int64_t half = 10 * kPinHalfSide / kUnitsPerGrid;
    out.done(rectangle(q, layer, 10 * x - half, 10 * y - half, 10 * x + half, 10 * y + half));
    return true;
  });
  if (!pins || !(p = out.room(kEntityHead + 4 * kPointText + 64))) return false;
  p = rectangle(p, layer_name(kOutlineLayer, kOutlineType), 0, 0, 10 * (int64_t(route.grid_x) - 1),
                10 * (int64_t(route.grid_y) - 1));
  out.done(group(group(p, 0, "ENDSEC"), 0, "EOF"));
  return out.finish();
}
