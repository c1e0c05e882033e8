#include "model/text/route_file_writer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "model/text/decimal_text.h"

namespace {

// Copies a literal without its terminating zero.
template <size_t N>
char* put(char* out, const char (&text)[N]) {
  std::memcpy(out, text, N - 1);
  return out + N - 1;
}

// The twice of a midpoint: the coordinate sum, formed in wide integers.
int64_t sum(int32_t a, int32_t b) { return int64_t(a) + int64_t(b); }

// " x y" of a vertex.
char* put_vertex(char* out, const Vertex& v) {
  *out++ = ' ';
  out = append_integer(out, v.x);
  *out++ = ' ';
  return append_integer(out, v.y);
}

// " mx my" of a midpoint given as coordinate sums.
char* put_midpoint(char* out, int64_t twice_x, int64_t twice_y) {
  *out++ = ' ';
  out = append_half(out, twice_x);
  *out++ = ' ';
  return append_half(out, twice_y);
}

// An input or output record: end point, 0.25, end point, midpoint.
char* put_end_record(char* out, const Vertex& end, int64_t twice_x, int64_t twice_y) {
  out = put_vertex(out, end);
  out = put(out, " 0.25");
  out = put_vertex(out, end);
  return put_midpoint(out, twice_x, twice_y);
}

}  // namespace

// The spare bytes past `capacity` hold the piece that may start just
// before the buffer counts as full: every chunk but the last holds at least
// `capacity` bytes.
RouteFileWriter::RouteFileWriter(ByteSink sink, size_t capacity, bool background)
    : out_(std::move(sink), capacity + kMaxPieceText, background) {
  take_room();
}

void RouteFileWriter::take_room() {
  at_ = out_.room(kMaxPieceText);
  if (at_) {
    end_ = at_ + out_.room_left();
  } else {
    at_ = scratch_;
    end_ = scratch_ + sizeof scratch_;
  }
}

void RouteFileWriter::commit() {
  if (at_ < scratch_ || at_ >= scratch_ + sizeof scratch_) out_.done(at_);
}

void RouteFileWriter::next_room() {
  commit();
  take_room();
}

bool RouteFileWriter::flush() {
  commit();
  const bool ok = out_.finish();
  take_room();
  return ok;
}

void RouteFileWriter::header() {
  make_room();
  at_ = put(at_, "width 0.15\n");
}

void RouteFileWriter::records(const Path& path) {
  const size_t n = path.size();
  if (n < 2 || !out_.ok()) return;
  const Vertex& first = path.front();
  const Vertex& last = path.back();
  auto corner = std::next(path.begin());
  const Vertex second = *corner, before_last = path.before_back();
  const int64_t m1x = sum(first.x, second.x), m1y = sum(first.y, second.y);
  const int64_t mlx = sum(before_last.x, last.x), mly = sum(before_last.y, last.y);

  make_room();
  at_ = put(at_, "input");
  at_ = put_end_record(at_, first, m1x, m1y);
  *at_++ = '\n';
  if (n >= 3) {
    make_room();
    at_ = put(at_, "line");
    at_ = put_midpoint(at_, m1x, m1y);
    for (size_t k = 1; k + 1 < n; ++k, ++corner) {
      make_room();
      at_ = put_vertex(at_, *corner);
    }
    make_room();
    at_ = put_midpoint(at_, mlx, mly);
    *at_++ = '\n';
  }
  make_room();
  at_ = put(at_, "output");
  at_ = put_end_record(at_, last, mlx, mly);
}

void RouteFileWriter::path(const Path& path) {
  records(path);
  make_room();
  *at_++ = '\n';
}

void RouteFileWriter::layer(int layer) {
  make_room();
  at_ = put(at_, "layer ");
  at_ = append_integer(at_, layer);
  *at_++ = '\n';
}

void RouteFileWriter::text_line(const std::string& text) {
  // In pieces: a map's row may be far longer than a record.
  for (size_t at = 0; at < text.size();) {
    make_room();
    const size_t n = std::min(text.size() - at, kMaxPieceText - 1);
    std::memcpy(at_, text.data() + at, n);
    at_ += n;
    at += n;
  }
  make_room();
  *at_++ = '\n';
}

void write_map_lines(const Route& route, RouteFileWriter& writer, bool even_full) {
  const BallMap* map = route.ball_map.get();
  if (!map || (map->full_array() && !even_full)) return;
  for (const std::string& line : map->text_lines()) writer.text_line(line);
  for (int j = 0; j < map->node_y; ++j)
    for (int i = 0; i < map->node_x; ++i) {
      const size_t id = size_t(i) * size_t(map->node_y) + size_t(j);
      if (map->at(i, j) == BallKind::kSignal && (id >= route.paths.size() || route.paths[id].size() < 2))
        writer.text_line("unescaped " + map->name(i, j));
    }
}

namespace {

bool write_layers(const Route& route, RouteFileWriter& writer) {
  const std::vector<uint8_t>& layers = route.path_layers;
  // Layer 1 is written even where it routed no ball, so that the file
  // reads back as layered.
  int last = 1;
  for (uint8_t l : layers) last = std::max(last, int(l));
  for (int l = 1; l <= last; ++l) {
    writer.layer(l);
    for (size_t id = 0; id < route.paths.size() && id < layers.size(); ++id) {
      if (layers[id] != l) continue;
      writer.path(route.paths[id]);
      if (!writer.ok()) return false;
    }
  }
  return writer.ok();
}

}  // namespace

bool write_route_file(const Route& route, const ByteSink& sink) {
  RouteFileWriter writer(sink, RouteFileWriter::kDefaultCapacity, true);
  writer.header();
  if (!route.path_layers.empty()) {
    if (!write_layers(route, writer)) return false;
    // A layered file always ends with its map: its check needs the rows.
    write_map_lines(route, writer, true);
    return writer.flush();
  }
  for (const Path& path : route.paths) {
    writer.path(path);
    if (!writer.ok()) return false;
  }
  write_map_lines(route, writer);
  return writer.flush();
}
