// The route file as the stream writer wrote it, kept for tests as the
// reference the buffered writer must match byte for byte. Every record goes
// through the stream with its default format; the input and line records end
// with std::endl, the output record with the "\n" written after the path.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/geometry/path.h"
#include "model/geometry/route.h"

namespace reference {

inline double midpoint(int32_t a, int32_t b) { return double(int64_t(a) + int64_t(b)) * 0.5; }

inline std::ostream& print_path(std::ostream& out, const Path& path) {
  const std::vector<Vertex> v(path.begin(), path.end());
  size_t n = v.size();
  if (n < 2) return out;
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

inline std::ostream& print_route(std::ostream& out, const Route& route) {
  out << "width 0.15" << std::endl;
  for (const Path& path : route.paths) {
    print_path(out, path);
    out << "\n";
  }
  return out;
}

inline std::string route_file(const Route& route) {
  std::ostringstream out;
  print_route(out, route);
  return out.str();
}

}  // namespace reference
