// The two text forms of routes: the route file of drawing records that the
// save-path option writes, and the path list that the input option reads.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

#include "model/path.h"
#include "model/route.h"
#include "model/route_file_writer.h"

namespace {

// One path's records fit in a small buffer; a long line record is handed
// over in pieces.
const size_t kSmallBuffer = 4096;

// The stream as a sink; its state is not tested, as the format demands.
ByteSink stream_sink(std::ostream& out) {
  return [&out](const char* data, size_t size) {
    out.write(data, std::streamsize(size));
    return true;
  };
}

// Reads a decimal integer with optional sign starting at token[pos], as
// strtol does, but never past the end of the token. No digits read as 0.
// False when the value does not fit in 32 bits.
bool read_int(const std::string& token, size_t pos, int32_t& value) {
  size_t p = pos;
  bool negative = false;
  while (p < token.size() && (token[p] == ' ' || token[p] == '\t')) ++p;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';
  int64_t v = 0;
  for (; p < token.size() && token[p] >= '0' && token[p] <= '9'; ++p) {
    v = v * 10 + (token[p] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = int32_t(v);
  return true;
}

}  // namespace

std::ostream& Path::print(std::ostream& out) const {
  RouteFileWriter writer(stream_sink(out), kSmallBuffer);
  writer.records(*this);
  writer.flush();
  return out;
}

bool Path::read(std::istream& in) {
  points_.clear();
  std::string token;
  if (!(in >> token)) return false;
  // Each group is "(x,y)": x starts one past p; y starts after the first
  // comma from there; the group ends at the next ')'. The characters at p
  // and between groups are skipped unexamined, as the format allows.
  size_t p = 0;
  while (p < token.size()) {
    int32_t x = 0, y = 0;
    size_t comma = token.find(',', p + 1);
    if (comma == std::string::npos) break;
    size_t close = token.find(')', comma + 1);
    if (close == std::string::npos) break;
    if (!read_int(token, p + 1, x) || !read_int(token, comma + 1, y)) break;
    append(Vertex(x, y));
    p = close + 2;
    if (p >= token.size()) return true;
  }
  points_.clear();
  return false;
}

std::ostream& Route::print(std::ostream& out) const {
  write_route_file(*this, stream_sink(out));
  return out;
}
