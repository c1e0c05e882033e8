#include "layout/oasis_records.h"

#include <cstdlib>

namespace oasis {

namespace {

// Directions of 3-deltas and g-deltas: east, north, west, south, then
// north-east, north-west, south-west, south-east.
int octant(int64_t dx, int64_t dy) {
  if (dy == 0) return dx >= 0 ? 0 : 2;
  if (dx == 0) return dy > 0 ? 1 : 3;
  if (dx > 0) return dy > 0 ? 4 : 7;
  return dy > 0 ? 5 : 6;
}

bool octangular(int64_t dx, int64_t dy) { return dx == 0 || dy == 0 || std::llabs(dx) == std::llabs(dy); }

// Type 0 or 1, or null when the steps do not alternate (a zero step
// included).
char* manhattan(char* p, Path::const_iterator it, size_t n, int64_t scale, Extent& extent) {
  Vertex at = *it;
  Vertex next = *++it;
  const bool horizontal_first = next.y == at.y;
  *p++ = horizontal_first ? 0 : 1;
  p = unsigned_int(p, n - 1);
  bool horizontal = horizontal_first;
  for (size_t k = 1; k < n; ++k) {
    next = *it;
    const int64_t dx = int64_t(next.x) - at.x, dy = int64_t(next.y) - at.y;
    if (horizontal ? (dy != 0 || dx == 0) : (dx != 0 || dy == 0)) return nullptr;
    p = signed_int(p, (horizontal ? dx : dy) * scale);
    extent.add(next);
    horizontal = !horizontal;
    at = next;
    if (k + 1 < n) ++it;
  }
  return p;
}

// Type 3, or null when a step is not octangular.
char* octangular_list(char* p, Path::const_iterator it, size_t n, int64_t scale, Extent& extent) {
  *p++ = 3;
  p = unsigned_int(p, n - 1);
  Vertex at = *it;
  for (size_t k = 1; k < n; ++k) {
    const Vertex next = *++it;
    const int64_t dx = int64_t(next.x) - at.x, dy = int64_t(next.y) - at.y;
    if (!octangular(dx, dy)) return nullptr;
    const uint64_t length = uint64_t(dx != 0 ? std::llabs(dx) : std::llabs(dy)) * uint64_t(scale);
    p = unsigned_int(p, length << 3 | uint64_t(octant(dx, dy)));
    extent.add(next);
    at = next;
  }
  return p;
}

// Type 4: every step as a g-delta of two integers (x with its sign in bit
// 1, then y signed).
char* general_list(char* p, Path::const_iterator it, size_t n, int64_t scale, Extent& extent) {
  *p++ = 4;
  p = unsigned_int(p, n - 1);
  Vertex at = *it;
  for (size_t k = 1; k < n; ++k) {
    const Vertex next = *++it;
    const int64_t dx = (int64_t(next.x) - at.x) * scale, dy = (int64_t(next.y) - at.y) * scale;
    p = unsigned_int(p, uint64_t(std::llabs(dx)) << 2 | (dx < 0 ? 2 : 0) | 1);
    p = signed_int(p, dy);
    extent.add(next);
    at = next;
  }
  return p;
}

}  // namespace

char* point_list(char* p, Path::const_iterator first, size_t n, int64_t scale, Extent& extent) {
  if (char* end = manhattan(p, first, n, scale, extent)) return end;
  if (char* end = octangular_list(p, first, n, scale, extent)) return end;
  return general_list(p, first, n, scale, extent);
}

}  // namespace oasis
