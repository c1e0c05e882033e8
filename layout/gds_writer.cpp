#include "layout/gds_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "layout/layout_content.h"
#include "layout/layout_geometry.h"
#include "model/util/chunk_buffer.h"

namespace {

using namespace layout;

// Record types with their data type byte.
enum : uint16_t {
  kHeader = 0x0002,
  kBgnLib = 0x0102,
  kLibName = 0x0206,
  kUnits = 0x0305,
  kEndLib = 0x0400,
  kBgnStr = 0x0502,
  kStrName = 0x0606,
  kEndStr = 0x0700,
  kBoundary = 0x0800,
  kPath = 0x0900,
  kLayer = 0x0d02,
  kDatatype = 0x0e02,
  kWidth = 0x0f03,
  kXy = 0x1003,
  kEndEl = 0x1100,
  kText = 0x0c00,
  kTextType = 0x1602,
  kPresentation = 0x1701,
  kString = 0x1906,
  kStrans = 0x1a01,
  kMag = 0x1b05,
  kPathType = 0x2102,
};

char* be16(char* p, uint32_t v) {
  p[0] = char(v >> 8);
  p[1] = char(v);
  return p + 2;
}
char* be32(char* p, uint32_t v) {
  p[0] = char(v >> 24);
  p[1] = char(v >> 16);
  p[2] = char(v >> 8);
  p[3] = char(v);
  return p + 4;
}
char* be64(char* p, uint64_t v) { return be32(be32(p, uint32_t(v >> 32)), uint32_t(v)); }

// A record's header: its length including the header, and its type.
char* header(char* p, size_t data_bytes, uint16_t type) { return be16(be16(p, uint32_t(4 + data_bytes)), type); }
char* int2(char* p, uint16_t type, int v) { return be16(header(p, 2, type), uint32_t(v)); }
char* int4(char* p, uint16_t type, int64_t v) { return be32(header(p, 4, type), uint32_t(v)); }

// An ASCII string, padded with a NUL to an even length.
char* text(char* p, uint16_t type, const std::string& s) {
  const size_t n = s.size() + (s.size() & 1);
  p = header(p, n, type);
  for (size_t k = 0; k < n; ++k) *p++ = k < s.size() ? s[k] : '\0';
  return p;
}

// Twelve 2-byte date fields: modified and accessed, both 2000-01-01 00:00.
char* dates(char* p, uint16_t type) {
  p = header(p, 24, type);
  for (int k = 0; k < 2; ++k)
    for (int v : {2000, 1, 1, 0, 0, 0}) p = be16(p, uint32_t(v));
  return p;
}

// The format's 8-byte real nearest digits / 10^places: a sign bit (0
// here), a base-16 exponent in excess 64 and a 56-bit fraction in
// [1/16, 1). Taken from the decimal in exact integer arithmetic, not from
// a double, which holds 53 bits where the real holds 56: the double nearest
// 1e-9 gives a fraction one unit above the nearest real, and the double
// of 1e-6 / 1000 three units below it, which readers take as
// 9.999999999999999e-10 (and KLayout's database unit as
// 0.0009999999999999998).
// Integers stay below 2^127 for places up to 18 and digits below 2^32.
constexpr uint64_t decimal_real8(uint64_t digits, int places) {
  using Wide = unsigned __int128;
  Wide numerator = digits, denominator = 1;
  for (int k = 0; k < places; ++k) denominator *= 10;
  int exponent = 64;
  // Scaled by 16 until the value is at least 1/16, divided until below 1.
  while (numerator * 16 < denominator) numerator *= 16, --exponent;
  while (numerator >= denominator) denominator *= 16, ++exponent;
  const Wide scaled = numerator << 56;
  uint64_t fraction = uint64_t(scaled / denominator);
  if ((scaled % denominator) * 2 >= denominator) ++fraction;  // to nearest, halves up
  if (fraction >> 56) fraction >>= 4, ++exponent;              // rounded up to 1
  return uint64_t(exponent) << 56 | fraction;
}

// UNITS: 0.001 user unit (a grid unit) and 1e-9 m per database unit.
static_assert(kUnitsPerGrid == 1000, "the units below are those of 1/1000 grid unit");
constexpr uint64_t kUserUnitsPerDatabaseUnit = decimal_real8(1, 3);
constexpr uint64_t kMetresPerDatabaseUnit = decimal_real8(1, 9);
static_assert(kUserUnitsPerDatabaseUnit == 0x3E4189374BC6A7F0, "0.001");
static_assert(kMetresPerDatabaseUnit == 0x3944B82FA09B5A53, "1e-9");

// A point in database units.
char* point(char* p, int64_t x, int64_t y) { return be32(be32(p, uint32_t(int32_t(x))), uint32_t(int32_t(y))); }

bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

char* element_layer(char* p, uint16_t element, int layer, int datatype) {
  return int2(int2(header(p, 0, element), kLayer, layer), kDatatype, datatype);
}

// A closed rectangle, corners in database units.
char* boundary(char* p, int layer, int datatype, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  p = element_layer(p, kBoundary, layer, datatype);
  p = header(p, 5 * 8, kXy);
  const int64_t xs[5] = {x0, x1, x1, x0, x0}, ys[5] = {y0, y0, y1, y1, y0};
  for (int k = 0; k < 5; ++k) p = point(p, xs[k], ys[k]);
  return header(p, 0, kEndEl);
}

// A round pad or via: a closed polygon of kDiscCorners corners on the
// circle, each at its nearest database unit, symmetric about the centre.
const int kDiscCorners = 64;
const size_t kDiscBytes = 16 + 4 + 8 * (kDiscCorners + 1) + 4;
char* disc(char* p, int layer, int datatype, int64_t x, int64_t y, int64_t diameter) {
  p = element_layer(p, kBoundary, layer, datatype);
  p = header(p, 8 * (kDiscCorners + 1), kXy);
  const double r = 0.5 * double(diameter);
  for (int k = 0; k <= kDiscCorners; ++k) {
    const double a = 2 * M_PI * (k % kDiscCorners) / kDiscCorners;
    p = point(p, x + std::llround(r * std::cos(a)), y + std::llround(r * std::sin(a)));
  }
  return header(p, 0, kEndEl);
}

// A pin or via: round of `diameter`, or a square of `half` each way.
char* pad(char* p, int layer, int datatype, int64_t x, int64_t y, int64_t diameter, int64_t half) {
  if (diameter > 0) return disc(p, layer, datatype, x, y, diameter);
  return boundary(p, layer, datatype, x - half, y - half, x + half, y + half);
}

// A text of `height` database units centred on (x, y).
char* label(char* p, int layer, int datatype, int64_t x, int64_t y, const std::string& s, int64_t height) {
  p = int2(header(p, 0, kText), kLayer, layer);
  p = int2(p, kTextType, datatype);
  p = int2(p, kPresentation, 0x0005);  // centred both ways, font 0
  p = int2(p, kStrans, 0);
  p = be64(header(p, 8, kMag), decimal_real8(uint64_t(height), 3));  // user units of 1000 database units
  p = point(header(p, 8, kXy), x, y);
  return header(text(p, kString, s), 0, kEndEl);
}

const size_t kPathHead = 4 + 6 + 6 + 6 + 8 + 4;  // PATH, LAYER, DATATYPE, PATHTYPE, WIDTH, XY header

class GdsWriter {
 public:
  GdsWriter(const Route& route, const ByteSink& sink, std::string& problem)
      : route_(route), geometry_(geometry_of(route)), out_(sink), problem_(problem) {}

  bool write() {
    problem_.clear();
    const std::string name = cell_name(route_);
    char* p = out_.room(256 + 2 * name.size());
    if (!p) return false;
    p = int2(p, kHeader, 600);
    p = dates(p, kBgnLib);
    p = text(p, kLibName, "ESCAPE");
    p = be64(be64(header(p, 16, kUnits), kUserUnitsPerDatabaseUnit), kMetresPerDatabaseUnit);
    p = dates(p, kBgnStr);
    out_.done(text(p, kStrName, name));
    for (size_t id = 0; id < route_.paths.size(); ++id)
      if (route_.paths[id].size() >= 2 && !write_path(id)) return false;
    if (!write_pins() || !write_vias()) return false;
    if (!(p = out_.room(128))) return false;
    const Geometry& g = geometry_;
    p = boundary(p, kOutlineLayer, kOutlineType, g.outline_x0, std::min(g.outline_y0, g.outline_y1), g.outline_x1,
                 std::max(g.outline_y0, g.outline_y1));
    out_.done(p);
    if (!write_names() || !(p = out_.room(8))) return false;
    out_.done(header(header(p, 0, kEndStr), 0, kEndLib));
    return out_.finish();
  }

 private:
  // The layer and datatype of route `id`.
  void route_layer(size_t id, int& layer, int& datatype) const {
    if (geometry_.board_layers > 0) {
      layer = board_route_layer(board_layer(route_, int64_t(id)));
      datatype = 0;
    } else {
      layer = kRouteLayer;
      datatype = route_type(route_, route_.paths[id]);
    }
  }

  // One route as paths of at most kGdsMaxPoints points: a plain array's
  // grid points times kUnitsPerGrid (the loop of the largest layouts, kept
  // free of the map's table), or a map's points by its geometry.
  bool write_path(size_t id) {
    if (!geometry_.map)
      return write_path(id, [](Vertex v, int64_t& x, int64_t& y) {
        x = int64_t(v.x) * kUnitsPerGrid;
        y = int64_t(v.y) * kUnitsPerGrid;
        return fits(v);
      });
    return write_path(id, [this](Vertex v, int64_t& x, int64_t& y) {
      x = geometry_.x(v.x);
      y = geometry_.y(v.y);
      return fits32(x) && fits32(y);
    });
  }

  // `to_units(v, x, y)` gives a point's database units, false when they do
  // not fit.
  template <class ToUnits>
  bool write_path(size_t id, ToUnits to_units) {
    const Path& path = route_.paths[id];
    int layer, type;
    route_layer(id, layer, type);
    size_t left = path.size();  // points not yet written
    int64_t before_x = 0, before_y = 0, last_x = 0, last_y = 0;  // the last two points written
    auto it = path.begin();
    for (bool first = true; left > 0; first = false) {
      const size_t carried = first ? 0 : 2;
      const size_t count = std::min(left + carried, kGdsMaxPoints);
      char* p = out_.room(kPathHead + 4 + 8 * count);
      if (!p) return false;
      p = element_layer(p, kPath, layer, type);
      p = int4(int2(p, kPathType, 0), kWidth, geometry_.route_width);
      p = header(p, 8 * count, kXy);
      if (carried) p = point(point(p, before_x, before_y), last_x, last_y);
      for (size_t k = carried; k < count; ++k, ++it, --left) {
        const Vertex v = *it;
        int64_t x, y;
        if (!to_units(v, x, y)) {
          problem_ = point_problem(Format::kGds, v);
          return false;
        }
        p = point(p, x, y);
        before_x = last_x;
        before_y = last_y;
        last_x = x;
        last_y = y;
      }
      out_.done(header(p, 0, kEndEl));
    }
    return true;
  }

  bool write_pins() {
    const Geometry& g = geometry_;
    return for_each_ball(route_, [&](int, int, int64_t, int64_t x, int64_t y, PinKind kind) {
      char* p = out_.room(kDiscBytes + 64);
      if (!p) return false;
      out_.done(pad(p, kPinLayer, pin_type(kind), g.x(x), g.y(y), g.pad_diameter, g.pin_half_side));
      return true;
    });
  }

  // A via at each ball whose route lies below the top layer.
  bool write_vias() {
    const Geometry& g = geometry_;
    if (g.board_layers == 0) return true;
    return for_each_ball(route_, [&](int, int, int64_t id, int64_t x, int64_t y, PinKind kind) {
      if (!has_via(route_, id, kind)) return true;
      char* p = out_.room(kDiscBytes + 64);
      if (!p) return false;
      out_.done(pad(p, kViaLayer, kViaType, g.x(x), g.y(y), g.via_diameter, g.via_half_side));
      return true;
    });
  }

  // Each ball's name at its centre.
  bool write_names() {
    const Geometry& g = geometry_;
    const BallMap* map = route_.ball_map.get();
    if (!map) return true;
    return for_each_ball(route_, [&](int i, int j, int64_t, int64_t x, int64_t y, PinKind) {
      char* p = out_.room(128);
      if (!p) return false;
      out_.done(label(p, kNameLayer, kNameType, g.x(x), g.y(y), map->name(i, j), g.text_height));
      return true;
    });
  }

  const Route& route_;
  const Geometry geometry_;
  ChunkBuffer out_;
  std::string& problem_;
};

}  // namespace

bool write_gds_layout(const Route& route, const ByteSink& sink, std::string& problem) {
  return GdsWriter(route, sink, problem).write();
}
