#include "model/path.h"

#include <cstdlib>

namespace {

// Two's-complement wrap instead of signed overflow: inside the grid the
// result is the plain sum; beyond 32 bits it is defined, not undefined.
int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

}  // namespace

Vertex operator+(const Vertex& a, const Vertex& b) {
  return Vertex(wrap(int64_t(a.x) + b.x), wrap(int64_t(a.y) + b.y));
}
Vertex operator-(const Vertex& a, const Vertex& b) {
  return Vertex(wrap(int64_t(a.x) - b.x), wrap(int64_t(a.y) - b.y));
}
bool operator!=(const Vertex& a, const Vertex& b) { return a.x != b.x || a.y != b.y; }

bool Path::append(Vertex v) {
  size_t n = points_.size();
  if (n >= 2) {
    const Vertex& last = points_[n - 1];
    const Vertex& prev = points_[n - 2];
    // A difference of two 32-bit coordinates needs 33 bits and a product of
    // two such differences up to 66: differences in 64 bits, products in
    // 128, so that any coordinates compare exactly.
    __int128 lhs = __int128(int64_t(v.x) - last.x) * (int64_t(last.y) - prev.y);
    __int128 rhs = __int128(int64_t(v.y) - last.y) * (int64_t(last.x) - prev.x);
    if (lhs == rhs) {
      points_[n - 1] = v;
      return true;
    }
  }
  points_.push_back(v);
  return true;
}

bool Path::append(int d) {
  size_t n = points_.size();
  if (n < 2) return false;
  Vertex last = points_[n - 1];
  const Vertex& prev = points_[n - 2];
  if (prev.x == last.x)
    points_.push_back(last + Vertex(0, d));
  else
    points_.push_back(last + Vertex(d, 0));
  return true;
}

bool Path::remove() {
  if (points_.empty()) return false;
  points_.pop_back();
  return true;
}

double Path::length() const {
  double sum = 0.0;
  for (size_t k = 1; k < points_.size(); ++k) {
    int64_t dx = std::llabs(int64_t(points_[k].x) - points_[k - 1].x);
    int64_t dy = std::llabs(int64_t(points_[k].y) - points_[k - 1].y);
    if (dx == 0 || dy == 0)
      sum += double(dx + dy);
    else
      sum += double(dx) * 1.4142135623730951;
  }
  return sum;
}
