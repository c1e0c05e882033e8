// The route file, formatted through one large buffer.
//
// RouteFileWriter formats records into a chunk buffer (chunk_buffer.h) of
// fixed capacity and hands the buffer to a sink whenever it is nearly full,
// and once more at flush():
// no record costs a flush or a stream call, so writing runs at the speed of
// number formatting (decimal_text.h) and of the sink. The bytes are exactly
// those of the stream writer the route file format was defined with: header
// "width 0.15", per path the input, line (three or more points) and output
// records, blanks between fields, "\n" after every record.
//
// Invariant: before each piece (a record up to its interior vertices, one
// interior vertex, a closing midpoint) at least kMaxPieceText bytes are free,
// so every piece is formatted straight into the buffer without checks. Once the sink has refused a chunk (returned false), ok() is
// false and nothing more is formatted or handed over.
//
// With `background`, the sink is called on a thread of its own (the chunk
// buffer's) and records are formatted into a second buffer meanwhile; a
// refusal is then seen one buffer later, and flush() waits for the last
// write.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "model/util/byte_sink.h"
#include "model/util/chunk_buffer.h"
#include "model/geometry/path.h"
#include "model/geometry/route.h"

class RouteFileWriter {
 public:
  static constexpr size_t kDefaultCapacity = size_t(1) << 20;

  explicit RouteFileWriter(ByteSink sink, size_t capacity = kDefaultCapacity, bool background = false);

  // The header line "width 0.15\n".
  void header();
  // One path's records, the output record followed by "\n". A path of fewer
  // than two points writes only the "\n".
  void path(const Path& path);
  // One path's records without the final "\n" (what Path::print writes).
  void records(const Path& path);
  // "layer N\n": the routes that follow, up to the next such line, are on
  // board layer N (1 = top) of a map routed layer by layer.
  void layer(int layer);
  // One line of text as it stands, then "\n" (a ball map's lines).
  void text_line(const std::string& text);
  // Hands over whatever is buffered. False when the sink refused any chunk.
  bool flush();
  bool ok() const { return out_.ok(); }

 private:
  // An input or output record is at most 86 bytes: keyword, two vertices of
  // 11-character integers, " 0.25", a midpoint of two 12-character doubles.
  static constexpr size_t kMaxPieceText = 128;

  void make_room() {
    if (size_t(end_ - at_) < kMaxPieceText) next_room();
  }
  // Hands the formatted bytes to the buffer and takes room for the next
  // pieces: the buffer's, or once the sink has refused, scratch space that
  // is dropped (the path being formatted ends there; no later path starts).
  void next_room();
  // The formatted bytes into the buffer (none from scratch space).
  void commit();
  void take_room();

  ChunkBuffer out_;
  char scratch_[2 * kMaxPieceText];
  char* at_;
  char* end_;
};

// The whole route file of `route` into `sink`. False when the sink refused.
// A route with path_layers holds its routes layer by layer: each layer's
// line, then its routes in node-id order; the routes of no layer are not
// written, and its map's lines and unescaped lines follow in any case.
//
// A route of a ball map on one layer (one that is not a full array) ends
// with the map's own lines (BallMap::text_lines) and one "unescaped NAME" line per signal
// ball without a route, so that the file alone says what was solved.
bool write_route_file(const Route& route, const ByteSink& sink);
// The map's lines and "unescaped NAME" lines of a route whose ball map is
// not a full array (or any map, `even_full`); nothing otherwise.
void write_map_lines(const Route& route, RouteFileWriter& writer, bool even_full = false);
