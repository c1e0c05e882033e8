/*
 * Splits diagonal segments into unit steps keyed by square and slope, then sorts them so that
 * steps sharing a square lie side by side and only those are paired. Segments are added first, and
 * crossings() then works on all steps gathered so far.
 */
#include "model/geometry/crossings.h"

#include <algorithm>
#include <cstdlib>

// Takes |dx| steps and never looks at |dy|, so the caller must make sure the two are equal.
void CrossingFinder::add_diagonal(size_t route, Vertex a, Vertex b) {
  const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  const int64_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const uint64_t rising = sx == sy ? 1 : 0;
  int64_t x = a.x, y = a.y;
  for (int64_t n = std::llabs(dx); n > 0; --n) {
    // The square's corner nearest the origin.
    const int64_t cx = std::min(x, x + sx), cy = std::min(y, y + sy);
    // Requires cy below grid_y_, or two squares would share a number. With a height of 10, square
    // (1,2) is number 12: key 24 for a falling step, 25 for a rising one.
    steps_.push_back({uint64_t(cx * grid_y_ + cy) * 2 + rising, uint64_t(route)});
    x += sx;
    y += sy;
  }
}

int64_t CrossingFinder::diagonal_steps(Vertex a, Vertex b) {
  const int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
  return dx == dy ? dx : 0;
}

std::vector<Crossing> CrossingFinder::crossings() {
  std::vector<Step>& steps = steps_;
  std::sort(steps.begin(), steps.end(),
            [](const Step& p, const Step& q) { return p.key != q.key ? p.key < q.key : p.route < q.route; });
  std::vector<Crossing> found;
  // Within a square the falling steps (even key) sort before the rising.
  for (size_t i = 0; i < steps.size();) {
    const uint64_t square = steps[i].key / 2;
    size_t rising = i;
    while (rising < steps.size() && steps[rising].key == square * 2) ++rising;
    size_t end = rising;
    while (end < steps.size() && steps[end].key == square * 2 + 1) ++end;
    const int64_t x = int64_t(square) / grid_y_, y = int64_t(square) % grid_y_;
    // Each falling step crosses each rising one in the square, so 2 and 3 of them give 6 entries;
    // a square with one slope gives none.
    for (size_t f = i; f < rising; ++f)
      for (size_t r = rising; r < end; ++r) {
        const size_t a = size_t(steps[f].route), b = size_t(steps[r].route);
        found.push_back({std::min(a, b), std::max(a, b), x, y});
      }
    i = end;
  }
  // Also brings equal entries together, which std::unique needs.
  std::sort(found.begin(), found.end(), [](const Crossing& p, const Crossing& q) {
    if (p.first != q.first) return p.first < q.first;
    if (p.second != q.second) return p.second < q.second;
    return p.x != q.x ? p.x < q.x : p.y < q.y;
  });
  // A route stepping twice through one square would name a pair twice.
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Crossing& p, const Crossing& q) {
                            return p.first == q.first && p.second == q.second && p.x == q.x && p.y == q.y;
                          }),
              found.end());
  return found;
}

std::string crossing_text(const Crossing& c) {
  auto point = [](int64_t x, int64_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
  return "routes " + std::to_string(c.first + 1) + " and " + std::to_string(c.second + 1) + " cross between " +
         point(c.x, c.y) + " and " + point(c.x + 1, c.y + 1);
}
