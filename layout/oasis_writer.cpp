#include "layout/oasis_writer.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "layout/layout_content.h"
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
  kCell = 14,
  kXyRelative = 16,
  kRectangle = 20,
  kPath = 22,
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
        file_(sink, 4 * ChunkBuffer::kChunk),
        compressor_(file_),
        // Records are formatted while the chunk before is compressed.
        cell_([this](const char* d, size_t n) { return compressor_.block(d, n); }, ChunkBuffer::kChunk, true),
        problem_(problem) {}

  bool write() {
    problem_.clear();
    if (!head()) return false;
    for (const Path& path : route_.paths)
      if (path.size() >= 2 && !write_path(path)) return false;
    if (!write_pins() || !write_outline() || !cell_.finish()) return false;
    return tail() && file_.finish();
  }

 private:
  bool head() {
    const std::string name = cell_name(route_);
    char* p = file_.room(512 + name.size());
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
    for (const LayerName& n : kLayerNames) {
      *p++ = char(kLayerName);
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

  bool write_path(const Path& path) {
    const Vertex start = path.front();
    char* p = cell_.room(32 + oasis::max_point_list_bytes(path.size()));
    if (!p) return false;
    const int64_t x = int64_t(start.x) * kUnitsPerGrid, y = int64_t(start.y) * kUnitsPerGrid;
    const uint8_t layers = layer_bits(kRouteLayer, route_type(route_, path));
    const uint8_t xy = xy_bits(x, y);
    const uint8_t width = path_modes_set_ ? 0 : 0xc0;  // E and W
    *p++ = char(kPath);
    *p++ = char(width | 0x20 | xy | layers);
    p = layer_fields(p, layers);
    if (width) {
      p = unsigned_int(p, kRouteWidth / 2);
      p = unsigned_int(p, 0x5);  // flush start and end
      path_modes_set_ = true;
    }
    oasis::Extent extent;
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
    cell_.done(xy_fields(p, xy, x, y));
    return true;
  }

  bool write_pins() {
    return for_each_pin(route_, [&](int64_t x, int64_t y, bool routed) {
      char* p = cell_.room(64);
      if (!p) return false;
      const int64_t left = x * kUnitsPerGrid - kPinHalfSide, bottom = y * kUnitsPerGrid - kPinHalfSide;
      const uint8_t layers = layer_bits(kPinLayer, routed ? kRoutedPinType : kUnroutedPinType);
      const uint8_t xy = xy_bits(left, bottom);
      const uint8_t side = square_set_ ? 0 : 0x40;
      *p++ = char(kRectangle);
      *p++ = char(0x80 | side | xy | layers);
      p = layer_fields(p, layers);
      if (side) p = unsigned_int(p, 2 * kPinHalfSide);
      square_set_ = true;
      cell_.done(xy_fields(p, xy, left, bottom));
      return true;
    });
  }

  bool write_outline() {
    char* p = cell_.room(64);
    if (!p) return false;
    const uint8_t layers = layer_bits(kOutlineLayer, kOutlineType);
    const uint8_t xy = xy_bits(0, 0);
    *p++ = char(kRectangle);
    *p++ = char(0x60 | xy | layers);  // W and H
    p = layer_fields(p, layers);
    p = unsigned_int(p, uint64_t(route_.grid_x - 1) * kUnitsPerGrid);
    p = unsigned_int(p, uint64_t(route_.grid_y - 1) * kUnitsPerGrid);
    cell_.done(xy_fields(p, xy, 0, 0));
    return true;
  }

  const Route& route_;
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
};

}  // namespace

bool write_oasis_layout(const Route& route, const ByteSink& sink, std::string& problem) {
  return OasisWriter(route, sink, problem).write();
}
