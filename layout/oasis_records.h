// The integers and point lists of OASIS records, written into a buffer.
//
// Unsigned integers take 7 bits a byte, lowest first, the high bit set on
// every byte but the last; signed integers carry their sign in the lowest
// bit of that. A path's points after its first are a point list of one of
// three types, the most compact that holds them:
//   0 or 1  Manhattan, alternating horizontal and vertical, starting
//           horizontally (0) or vertically (1): one signed integer a step;
//   3       octangular (horizontal, vertical or 45 degrees): one unsigned
//           integer a step, its direction in the low three bits;
//   4       any other: one or two integers a step (g-deltas).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/geometry/path.h"

namespace oasis {

inline char* unsigned_int(char* p, uint64_t v) {
  while (v >= 0x80) {
    *p++ = char(0x80 | (v & 0x7f));
    v >>= 7;
  }
  *p++ = char(v);
  return p;
}

inline char* signed_int(char* p, int64_t v) {
  return unsigned_int(p, v < 0 ? (uint64_t(-v) << 1) | 1 : uint64_t(v) << 1);
}

// Bytes a point list of n points (n - 1 steps) takes at most: the type,
// the count and two integers of up to 34 bits a step.
inline size_t max_point_list_bytes(size_t n) { return 2 + 10 + 10 * n; }

// The smallest and largest coordinates of the points a list was made of.
struct Extent {
  int64_t low = 0, high = 0;
  void add(const Vertex& v) {
    low = std::min<int64_t>(low, std::min(v.x, v.y));
    high = std::max<int64_t>(high, std::max(v.x, v.y));
  }
};

// Writes the point list of the steps between the `n` points from `first`
// on, each coordinate times `scale`; returns the end. The points are read
// once for the common case (alternating Manhattan), again for the others.
// `extent` takes in every point after the first.
char* point_list(char* p, Path::const_iterator first, size_t n, int64_t scale, Extent& extent);

}  // namespace oasis
