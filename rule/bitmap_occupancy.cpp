/*
 * Walks test and set grid bits one point at a time, through is_free() and claim(). Resets,
 * releases and claims each bump changes_, even a claim outside the frame. A marking walk that gets
 * stuck keeps the claims it made.
 */
#include "rule/bitmap_occupancy.h"

void BitmapOccupancy::reset(int rows, int words) {
  ++changes_;
  occupied_.assign(size_t(rows), std::vector<uint32_t>(size_t(words), 0u));
  height_ = size_t(words) * 32;
}

void BitmapOccupancy::release() {
  ++changes_;
  // Swapping with a temporary frees the storage; clear() would keep its capacity.
  std::vector<std::vector<uint32_t>>().swap(occupied_);
  height_ = 0;
}

bool BitmapOccupancy::is_free(int x, int y) const {
  if (!inside(x, y)) return false;
  // For y = 37 this is bit 5 of word 1.
  return !((occupied_[x][y >> 5] >> (y & 31)) & 1u);
}

void BitmapOccupancy::claim(int x, int y) {
  ++changes_;
  if (inside(x, y)) occupied_[x][y >> 5] |= 1u << (y & 31);
}

void BitmapOccupancy::claim_segment(Vertex a, Vertex b) {
  int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
  Vertex p = a;
  // Ends only on hitting b exactly, so segments must be axis-parallel or at 45 degrees.
  while (p != b) {
    claim(p.x, p.y);
    p = p + Vertex(sx, sy);
  }
  claim(b.x, b.y);
}

bool BitmapOccupancy::walk(const WalkPlan& plan, const NodeProbe& nodes,
                           std::vector<Vertex>* corners, Vertex& end) {
  enum { kNone, kLateral, kInward } prev = kNone;
  Vertex p = plan.start;
  if (plan.mark) claim(p.x, p.y);
  for (;;) {
    if (nodes.unrouted_at(p.x, p.y)) {
      if (corners) corners->push_back(p);
      end = p;
      return true;
    }
    Vertex b = p + plan.lat;
    // Sideways beats inward while p shares neither coordinate with the target.
    if (is_free(b.x, b.y) && p.x != plan.target.x && p.y != plan.target.y) {
      if (plan.mark) claim(b.x, b.y);
      if (corners && prev != kLateral) corners->push_back(p);
      prev = kLateral;
      p = b;
      continue;
    }
    Vertex a = p + plan.in;
    if (!is_free(a.x, a.y)) return false;
    if (plan.mark) claim(a.x, a.y);
    if (corners && prev != kInward) corners->push_back(p);
    prev = kInward;
    p = a;
  }
}

int64_t BitmapOccupancy::frame_bytes(int64_t rows, int64_t words) const {
  return rows * (words * 4 + int64_t(sizeof(std::vector<uint32_t>)));
}
