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

namespace {

// Midpoint of a segment: the sum is formed in integers, then halved as a
// double, so that the stream's default format prints whole values bare.
double midpoint(int32_t a, int32_t b) { return double(int64_t(a) + int64_t(b)) * 0.5; }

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
  const std::vector<Vertex>& v = points_;
  size_t n = v.size();
  if (n < 2) return out;  // a route without a first and last segment has no records
  double m1x = midpoint(v[0].x, v[1].x), m1y = midpoint(v[0].y, v[1].y);
  double mlx = midpoint(v[n - 2].x, v[n - 1].x), mly = midpoint(v[n - 2].y, v[n - 1].y);
  out << "input " << v[0].x << ' ' << v[0].y << ' ' << 0.25 << ' ' << v[0].x << ' ' << v[0].y
      << ' ' << m1x << ' ' << m1y << std::endl;
  if (n >= 3) {
    out << "line " << m1x << ' ' << m1y;
    for (size_t k = 1; k + 1 < n; ++k) out << ' ' << v[k].x << ' ' << v[k].y;
    out << ' ' << mlx << ' ' << mly << std::endl;
  }
  out << "output " << v[n - 1].x << ' ' << v[n - 1].y << ' ' << 0.25 << ' ' << v[n - 1].x << ' '
      << v[n - 1].y << ' ' << mlx << ' ' << mly;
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
  out << "width 0.15" << std::endl;
  for (const Path& path : paths) {
    path.print(out);
    out << "\n";
  }
  return out;
}
