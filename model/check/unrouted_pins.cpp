#include "model/check/unrouted_pins.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/geometry/pin_grid.h"

namespace {

// The node lattice of a route, walked segment by segment.
struct Lattice {
  const PinGrid g;

  // Calls hit(id) for every node point on the segment from a to b (ends
  // included). Segments run along x, along y or at 45 degrees; others are
  // not routes and touch nothing here.
  template <class Hit>
  void for_each_node_on(Vertex a, Vertex b, Hit hit) const {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    if (dx != 0 && dy != 0 && std::llabs(dx) != std::llabs(dy)) return;
    if (dx == 0) {
      if (!g.pin_column(a.x)) return;
      return along_y(a.x, std::min(a.y, b.y), std::max(a.y, b.y), hit);
    }
    // Most runs along x lie between node rows: one test settles them.
    if (dy == 0 && !g.pin_row(a.y)) return;
    // Walk the lattice columns the segment spans, one step of kx each.
    const int64_t kx = g.step_x;
    const int64_t x0 = std::min<int64_t>(a.x, b.x), x1 = std::max<int64_t>(a.x, b.x);
    const int64_t first = std::max<int64_t>(1, (x0 + kx - 1) / kx), last = std::min(g.node_x, x1 / kx);
    for (int64_t i = first; i <= last; ++i) {
      const int64_t x = kx * i;
      const int64_t y = dy == 0 ? a.y : a.y + (x - a.x) * (dy / dx);
      if (g.pin_column(x) && g.pin_row(y)) hit(g.pin_id(x, y));
    }
  }

  // x is known to be on a node column.
  template <class Hit>
  void along_y(int64_t x, int64_t y0, int64_t y1, Hit hit) const {
    const int64_t ky = g.step_y;
    const int64_t first = std::max<int64_t>(1, (std::max<int64_t>(y0, 0) + ky - 1) / ky);
    const int64_t last = std::min(g.node_y, y1 < 0 ? 0 : y1 / ky);
    for (int64_t j = first; j <= last; ++j) hit((x / g.step_x - 1) * g.node_y + (j - 1));
  }
};

}  // namespace

UnroutedPins find_unrouted_pins(const Route& route) {
  UnroutedPins found;
  const PinGrid g(route);
  const int64_t pins = g.pins();
  if (pins == 0) return found;
  std::vector<char> unrouted(size_t(pins), 0);
  for (int64_t i = 0, id = 0; i < g.node_x; ++i)
    for (int64_t j = 0; j < g.node_y; ++j, ++id) {
      if (id >= int64_t(route.paths.size())) {
        unrouted[size_t(id)] = 1;
        continue;
      }
      const Path& p = route.paths[size_t(id)];
      unrouted[size_t(id)] = p.size() < 2 || !g.is_pin(i, j, p.front()) || !g.on_border(p.back());
    }
  if (g.step_x >= 1 && g.step_y >= 1) {
    const Lattice lattice{g};
    CrossingFinder diagonals(g.grid_y);
    const int64_t routes = std::min<int64_t>(pins, int64_t(route.paths.size()));
    for (int64_t owner = 0; owner < routes; ++owner) {
      const Path& p = route.paths[size_t(owner)];
      if (p.empty()) continue;
      auto it = p.begin();
      for (Vertex a = *it++; it != p.end(); a = *it++) {
        const Vertex b = *it;
        lattice.for_each_node_on(a, b, [&](int64_t id) {
          if (id != owner) unrouted[size_t(id)] = 1;
        });
        // Only diagonal segments inside the grid can cross; a route
        // leaving the grid has no route of its own anyway.
        if (a.x != b.x && a.y != b.y && g.inside(a) && g.inside(b) && CrossingFinder::diagonal_steps(a, b) > 0)
          diagonals.add_diagonal(size_t(owner), a, b);
      }
    }
    if (!diagonals.empty()) found.crossings = diagonals.crossings();
    for (const Crossing& c : found.crossings) unrouted[c.first] = unrouted[c.second] = 1;
  }
  // A ball map's positions without a signal ball need no route.
  const BallMap* map = route.ball_map.get();
  if (map && !map->full_array() && map->kinds.size() == unrouted.size()) {
    for (size_t id = 0; id < unrouted.size(); ++id)
      if (map->kinds[id] != BallKind::kSignal) unrouted[id] = 0;
  }
  found.count = std::count(unrouted.begin(), unrouted.end(), 1);
  return found;
}

int64_t count_unrouted_pins(const Route& route) { return find_unrouted_pins(route).count; }
