// The two text forms of routes: the route file of drawing records that the
// save-path option writes, and the path list that the input option reads.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

#include "model/path.h"
#include "model/path_list.h"
#include "model/route.h"

namespace {

// Midpoint of a segment: the sum is formed in integers, then halved as a
// double, so that the stream's default format prints whole values bare.
double midpoint(int32_t a, int32_t b) { return double(int64_t(a) + int64_t(b)) * 0.5; }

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
  std::vector<Vertex> groups;
  if (!read_vertex_groups(token, groups)) return false;
  for (const Vertex& v : groups) append(v);
  return true;
}

std::ostream& Route::print(std::ostream& out) const {
  out << "width 0.15" << std::endl;
  for (const Path& path : paths) {
    path.print(out);
    out << "\n";
  }
  return out;
}
