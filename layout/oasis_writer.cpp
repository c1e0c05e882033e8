#include "layout/oasis_writer.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "layout/layout_content.h"
#include "layout/layout_geometry.h"
#include "layout/oasis_records.h"
#include "model/util/chunk_buffer.h"

namespace {

using namespace layout;
using oasis::signed_int;
using oasis::unsigned_int;

enum : uint8_t {
  kStart = 1,
  kEnd = 2,
  kLayerName = 11,
  kTextLayerName = 12,
  kCell = 14,
  kXyRelative = 16,
  kText = 19,
  kRectangle = 20,
  kPath = 22,
  kCircle = 27,
  kCblock = 34,
};
const uint8_t kExactly = 3;  // an interval of one value

const char kMagic[] = "%SEMI-OASIS\r\n";
const int kLevel = 1;  // deflate's fastest: the records are already compact

char* string_field(char* p, const std::string& s) {
  p = unsigned_int(p, s.size());
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// Deflates chunks of whole records into CBLOCK records of `out`.
class Compressor {
 public:
  explicit Compressor(ChunkBuffer& out) : out_(out) {
    std::memset(&z_, 0, sizeof z_);
    ready_ = deflateInit2(&z_, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Compressor() {
    if (ready_) deflateEnd(&z_);
  }
  bool block(const char* data, size_t n) {
    if (!ready_ || deflateReset(&z_) != Z_OK) return false;
    const size_t bound = deflateBound(&z_, uLong(n));
    char* head = out_.room(32 + bound);
    if (!head) return false;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_.avail_in = uInt(n);
    char* body = head + 32;
    z_.next_out = reinterpret_cast<Bytef*>(body);
    z_.avail_out = uInt(bound);
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return false;
    const size_t packed = size_t(z_.total_out);
    char* p = head;
    *p++ = char(kCblock);
    p = unsigned_int(p, 0);  // deflate
    p = unsigned_int(p, n);
    p = unsigned_int(p, packed);
    std::memmove(p, body, packed);
    out_.done(p + packed);
    return true;
  }

 private:
  ChunkBuffer& out_;
  z_stream z_;
  bool ready_ = false;
};

class OasisWriter {
 public:
  OasisWriter(const Route& route, const ByteSink& sink, std::string& problem)
      : route_(route),
        geometry_(geometry_of(route)),
        file_(sink, 4 * ChunkBuffer::kChunk),
        compressor_(file_),
        // Records are formatted while the chunk before is compressed.
        cell_([this](const char* d, size_t n) { return compressor_.block(d, n); }, ChunkBuffer::kChunk, true),
        problem_(problem) {}

  bool write() {
    problem_.clear();
    if (!head()) return false;
    for (size_t id = 0; id < route_.paths.size(); ++id)
      if (route_.paths[id].size() >= 2 && !write_path(id)) return false;
    if (!write_pins() || !write_vias() || !write_outline() || !write_names() || !cell_.finish()) return false;
    return tail() && file_.finish();
  }

 private:
  bool head() {
    const std::string name = cell_name(route_);
    const std::vector<Layer> layers = layers_of(route_, geometry_.board_layers);
    char* p = file_.room(512 + name.size() + 64 * layers.size());
    if (!p) return false;
    std::memcpy(p, kMagic, sizeof kMagic - 1);
    p += sizeof kMagic - 1;
    *p++ = char(kStart);
    p = string_field(p, "1.0");
    *p++ = 0;  // a real that is a whole positive number
    p = unsigned_int(p, kUnitsPerGrid);
    p = unsigned_int(p, 0);  // table offsets here, all empty
    for (int k = 0; k < 12; ++k) p = unsigned_int(p, 0);
    // The layers' names, between START and the cell (tables not strict).
    // The names' layer holds texts: it is named as a text layer.
    for (const Layer& n : layers) {
      *p++ = char(n.layer == kNameLayer ? kTextLayerName : kLayerName);
      p = string_field(p, n.name);
      *p++ = char(kExactly);
      p = unsigned_int(p, uint64_t(n.layer));
      *p++ = char(kExactly);
      p = unsigned_int(p, uint64_t(n.datatype));
    }
    *p++ = char(kCell);
    p = string_field(p, name);
    *p++ = char(kXyRelative);
    file_.done(p);
    return true;
  }

  bool tail() {
    // END is 256 bytes: its type, a padding string of 252 bytes (a
    // 2-byte length) and validation scheme 0, none.
    char* p = file_.room(256);
    if (!p) return false;
    *p++ = char(kEnd);
    p = unsigned_int(p, 252);
    std::memset(p, 0, 252);
    p += 252;
    *p++ = 0;
    file_.done(p);
    return true;
  }

  // The layer and datatype bits (and fields) a record needs; updates the
  // modal layer and datatype.
  uint8_t layer_bits(int layer, int datatype) {
    uint8_t bits = 0;
    if (layer != layer_) bits |= 1;
    if (datatype != datatype_) bits |= 2;
    layer_ = layer;
    datatype_ = datatype;
    return bits;
  }
  char* layer_fields(char* p, uint8_t bits) {
    if (bits & 1) p = unsigned_int(p, uint64_t(layer_));
    if (bits & 2) p = unsigned_int(p, uint64_t(datatype_));
    return p;
  }
  // The X and Y bits of a record at (x, y): left out where unchanged.
  uint8_t xy_bits(int64_t x, int64_t y) const {
    return uint8_t((first_xy_ || x != x_ ? 0x10 : 0) | (first_xy_ || y != y_ ? 0x08 : 0));
  }
  char* xy_fields(char* p, uint8_t bits, int64_t x, int64_t y) {
    if (bits & 0x10) p = signed_int(p, x - x_);
    if (bits & 0x08) p = signed_int(p, y - y_);
    x_ = x;
    y_ = y;
    first_xy_ = false;
    return p;
  }

  // The route's points in database units, when they are not its grid
  // points times kUnitsPerGrid (a map's layout); false when one does not fit.
  bool mapped(const Path& path) {
    mapped_.clear();
    mapped_.reserve(path.size());
    for (const Vertex& v : path) {
      const int64_t x = geometry_.x(v.x), y = geometry_.y(v.y);
      if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
        problem_ = point_problem(Format::kOasis, v);
        return false;
      }
      mapped_.push_back(Vertex(int32_t(x), int32_t(y)));
    }
    return true;
  }

  bool write_path(size_t id) {
    const Path& path = route_.paths[id];
    const bool plain = !geometry_.map;
    if (!plain && !mapped(path)) return false;
    const Vertex start = plain ? path.front() : mapped_.front();
    const int64_t scale = plain ? kUnitsPerGrid : 1;
    char* p = cell_.room(32 + oasis::max_point_list_bytes(path.size()));
    if (!p) return false;
    const int64_t x = int64_t(start.x) * scale, y = int64_t(start.y) * scale;
    const uint8_t layers = geometry_.board_layers > 0
                               ? layer_bits(board_route_layer(board_layer(route_, int64_t(id))), 0)
                               : layer_bits(kRouteLayer, route_type(route_, path));
    const uint8_t xy = xy_bits(x, y);
    const uint8_t width = path_modes_set_ ? 0 : 0xc0;  // E and W
    *p++ = char(kPath);
    *p++ = char(width | 0x20 | xy | layers);
    p = layer_fields(p, layers);
    if (width) {
      // Half of an odd width is rounded up: the format holds whole halves.
      p = unsigned_int(p, uint64_t(geometry_.route_width + 1) / 2);
      p = unsigned_int(p, 0x5);  // flush start and end
      path_modes_set_ = true;
    }
    oasis::Extent extent;
    if (plain) {
      extent.add(start);
      p = oasis::point_list(p, path.begin(), path.size(), kUnitsPerGrid, extent);
      // Checked as the points are read; the record is dropped when one does
      // not fit, and so is the file.
      if (extent.low < -kMaxGridCoordinate || extent.high > kMaxGridCoordinate) {
        for (const Vertex& v : path)
          if (!fits(v)) {
            problem_ = point_problem(Format::kOasis, v);
            break;
          }
        return false;
      }
    } else {
      const Path points(mapped_);
      p = oasis::point_list(p, points.begin(), points.size(), 1, extent);
    }
    cell_.done(xy_fields(p, xy, x, y));
    return true;
  }

  // A square pin (or via) of `half` each way, or a round one of `diameter`.
  bool pad(int layer, int datatype, int64_t x, int64_t y, int64_t diameter, int64_t half) {
    char* p = cell_.room(64);
    if (!p) return false;
    const uint8_t layers = layer_bits(layer, datatype);
    if (diameter > 0) {
      const int64_t radius = (diameter + 1) / 2;
      const uint8_t r = radius == radius_ ? 0 : 0x20;
      const uint8_t xy = xy_bits(x, y);
      *p++ = char(kCircle);
      *p++ = char(r | xy | layers);
      p = layer_fields(p, layers);
      if (r) p = unsigned_int(p, uint64_t(radius));
      radius_ = radius;
      cell_.done(xy_fields(p, xy, x, y));
      return true;
    }
    const int64_t left = x - half, bottom = y - half;
    const uint8_t xy = xy_bits(left, bottom);
    const uint8_t side = square_set_ && square_side_ == 2 * half ? 0 : 0x40;
    *p++ = char(kRectangle);
    *p++ = char(0x80 | side | xy | layers);
    p = layer_fields(p, layers);
    if (side) p = unsigned_int(p, uint64_t(2 * half));
    square_set_ = true;
    square_side_ = 2 * half;
    cell_.done(xy_fields(p, xy, left, bottom));
    return true;
  }

  bool write_pins() {
    const Geometry& g = geometry_;
    return for_each_ball(route_, [&](int, int, int64_t, int64_t x, int64_t y, PinKind kind) {
      return pad(kPinLayer, pin_type(kind), g.x(x), g.y(y), g.pad_diameter, g.pin_half_side);
    });
  }

  bool write_vias() {
    const Geometry& g = geometry_;
    if (g.board_layers == 0) return true;
    return for_each_ball(route_, [&](int, int, int64_t id, int64_t x, int64_t y, PinKind kind) {
      return !has_via(route_, id, kind) || pad(kViaLayer, kViaType, g.x(x), g.y(y), g.via_diameter, g.via_half_side);
    });
  }

  // Each ball's name, a text at its centre. Texts have a layer, a type and
  // a position of their own, apart from the geometry's.
  bool write_names() {
    const Geometry& g = geometry_;
    const BallMap* map = route_.ball_map.get();
    if (!map) return true;
    bool first = true;
    int64_t at_x = 0, at_y = 0;
    return for_each_ball(route_, [&](int i, int j, int64_t, int64_t gx, int64_t gy, PinKind) {
      const std::string name = map->name(i, j);
      char* p = cell_.room(64 + name.size());
      if (!p) return false;
      const int64_t x = g.x(gx), y = g.y(gy);
      const uint8_t layers = first ? 0x03 : 0;  // T and L
      const uint8_t xy = uint8_t((first || x != at_x ? 0x10 : 0) | (first || y != at_y ? 0x08 : 0));
      *p++ = char(kText);
      *p++ = char(0x40 | xy | layers);  // C: the string given here
      p = string_field(p, name);
      if (layers) p = unsigned_int(unsigned_int(p, kNameLayer), kNameType);
      if (xy & 0x10) p = signed_int(p, x - at_x);
      if (xy & 0x08) p = signed_int(p, y - at_y);
      at_x = x;
      at_y = y;
      first = false;
      cell_.done(p);
      return true;
    });
  }

  bool write_outline() {
    char* p = cell_.room(64);
    if (!p) return false;
    const Geometry& g = geometry_;
    const int64_t bottom = std::min(g.outline_y0, g.outline_y1);
    const uint8_t layers = layer_bits(kOutlineLayer, kOutlineType);
    const uint8_t xy = xy_bits(g.outline_x0, bottom);
    *p++ = char(kRectangle);
    *p++ = char(0x60 | xy | layers);  // W and H
    p = layer_fields(p, layers);
    p = unsigned_int(p, uint64_t(g.outline_x1 - g.outline_x0));
    p = unsigned_int(p, uint64_t(std::llabs(g.outline_y1 - g.outline_y0)));
    cell_.done(xy_fields(p, xy, g.outline_x0, bottom));
    return true;
  }

  const Route& route_;
  const Geometry geometry_;
  ChunkBuffer file_;
  Compressor compressor_;
  ChunkBuffer cell_;  // records of the cell, compressed a chunk at a time
  std::string& problem_;
  // Modal variables as the reader tracks them.
  int layer_ = -1, datatype_ = -1;
  int64_t x_ = 0, y_ = 0;
  bool first_xy_ = true;
  bool path_modes_set_ = false;
  bool square_set_ = false;
  int64_t square_side_ = 0;
  int64_t radius_ = -1;
  std::vector<Vertex> mapped_;
};

}  // namespace

bool write_oasis_layout(const Route& route, const ByteSink& sink, std::string& problem) {
  return OasisWriter(route, sink, problem).write();
}
