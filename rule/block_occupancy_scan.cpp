// The block occupancy's scans along a row or column and for node lines.
#include <cstdlib>

#include "rule/block_occupancy.h"
#include "rule/block_occupancy_inline.h"

bool BlockOccupancy::free_after(Vertex a, Vertex b) const {
  int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
  if (sx != 0 && sy != 0) return Occupancy::free_after(a, b);
  int64_t count = int64_t(std::abs(b.x - a.x)) + std::abs(b.y - a.y);
  if (count == 0) return true;
  const Vertex d(sx, sy);
  return scan(a + d, d, true, count - 1) == count;
}

// First t in [1, limit] where p + t * d is an unrouted node, else limit + 1.
int64_t BlockOccupancy::node_along(Vertex p, Vertex d, int64_t limit, const NodeProbe& nodes) const {
  const int k = nodes.k;
  int fixed = across(p, d);
  // Divisibility by k without a division (Lemire's test): most runs lie
  // between node lines and are done here.
  if (fixed <= 0 || uint64_t(uint32_t(fixed)) * k_magic_ > k_magic_ - 1 || limit < 1)
    return limit + 1;
  int pos = along(p, d), sign = d.x + d.y;
  // The first multiple of k strictly beyond pos in the walking direction.
  int64_t m = sign > 0 ? (int64_t(pos) / k + 1) * k
                       : (pos > 0 ? (int64_t(pos) - 1) / k * k : -int64_t(k));
  for (;; m += sign * k) {
    int64_t t = (m - pos) * sign;
    if (t > limit || m <= 0) return limit + 1;
    Vertex q = step(p, d, t);
    if (nodes.unrouted_at(q.x, q.y)) return t;
  }
}

int64_t BlockOccupancy::scan(Vertex p, Vertex d, bool want_occupied, int64_t limit) const {
  if (limit < 0) return limit + 1;
  if (d.x > 0) return want_occupied ? scan_t<0, 1, true>(p.x, p.y, limit) : scan_t<0, 1, false>(p.x, p.y, limit);
  if (d.x < 0) return want_occupied ? scan_t<0, -1, true>(p.x, p.y, limit) : scan_t<0, -1, false>(p.x, p.y, limit);
  if (d.y > 0) return want_occupied ? scan_t<1, 1, true>(p.x, p.y, limit) : scan_t<1, 1, false>(p.x, p.y, limit);
  return want_occupied ? scan_t<1, -1, true>(p.x, p.y, limit) : scan_t<1, -1, false>(p.x, p.y, limit);
}
