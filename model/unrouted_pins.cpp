#include "model/unrouted_pins.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The node lattice of a route: node (i, j) at (kx * (i + 1), ky * (j + 1)),
// as Route::_node2grid places it.
struct Lattice {
  int64_t kx, ky, nx, ny;

  // Calls hit(id) for every node point on the segment from a to b (ends
  // included). Segments run along x, along y or at 45 degrees; others are
  // not routes and touch nothing here.
  template <class Hit>
  void for_each_node_on(Vertex a, Vertex b, Hit hit) const {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    if (dx != 0 && dy != 0 && std::llabs(dx) != std::llabs(dy)) return;
    if (dx == 0) {
      if (!on_lattice(a.x, kx, nx)) return;
      return along_y(a.x, std::min(a.y, b.y), std::max(a.y, b.y), hit);
    }
    // Most runs along x lie between node rows: one test settles them.
    if (dy == 0 && !on_lattice(a.y, ky, ny)) return;
    // Walk the lattice columns the segment spans, one step of kx each.
    const int64_t x0 = std::min<int64_t>(a.x, b.x), x1 = std::max<int64_t>(a.x, b.x);
    const int64_t first = std::max<int64_t>(1, (x0 + kx - 1) / kx), last = std::min(nx, x1 / kx);
    for (int64_t i = first; i <= last; ++i) {
      const int64_t x = kx * i;
      const int64_t y = dy == 0 ? a.y : a.y + (x - a.x) * (dy / dx);
      node_at(x, y, hit);
    }
  }

  static bool on_lattice(int64_t v, int64_t k, int64_t n) { return v > 0 && v % k == 0 && v / k <= n; }
  // The same for a coordinate of a path: 32-bit division is the cheaper
  // one, and this test runs for nearly every segment.
  static bool on_lattice(int32_t v, int64_t k, int64_t n) {
    return v > 0 && v % int32_t(k) == 0 && v / int32_t(k) <= n;
  }

  // x is known to be on a node column.
  template <class Hit>
  void along_y(int64_t x, int64_t y0, int64_t y1, Hit hit) const {
    const int64_t first = std::max<int64_t>(1, (std::max<int64_t>(y0, 0) + ky - 1) / ky);
    const int64_t last = std::min(ny, y1 < 0 ? 0 : y1 / ky);
    for (int64_t j = first; j <= last; ++j) hit((x / kx - 1) * ny + (j - 1));
  }

  template <class Hit>
  void node_at(int64_t x, int64_t y, Hit hit) const {
    if (!on_lattice(x, kx, nx) || !on_lattice(y, ky, ny)) return;
    hit((x / kx - 1) * ny + (y / ky - 1));
  }
};

bool on_border(const Route& r, Vertex v) {
  return v.x == 0 || v.y == 0 || v.x == r.grid_x - 1 || v.y == r.grid_y - 1;
}

}  // namespace

int64_t count_unrouted_pins(const Route& route) {
  if (route.node_x < 1 || route.node_y < 1) return 0;
  const int64_t pins = int64_t(route.node_x) * route.node_y;
  std::vector<char> unrouted(size_t(pins), 0);
  for (int i = 0; i < route.node_x; ++i)
    for (int j = 0; j < route.node_y; ++j) {
      const int64_t id = route._node2id(i, j);
      if (id >= int64_t(route.paths.size())) {
        unrouted[size_t(id)] = 1;
        continue;
      }
      const Path& p = route.paths[size_t(id)];
      int gx, gy;
      route._node2grid(i, j, gx, gy);
      unrouted[size_t(id)] = p.size() < 2 || p.front() != Vertex(gx, gy) || !on_border(route, p.back());
    }
  const Lattice lattice{route.grid_x / (route.node_x + 1), route.grid_y / (route.node_y + 1),
                        route.node_x, route.node_y};
  if (lattice.kx >= 1 && lattice.ky >= 1) {
    const int64_t routes = std::min<int64_t>(pins, int64_t(route.paths.size()));
    for (int64_t owner = 0; owner < routes; ++owner) {
      const Path& p = route.paths[size_t(owner)];
      for (size_t k = 1; k < p.size(); ++k)
        lattice.for_each_node_on(p[k - 1], p[k], [&](int64_t id) {
          if (id != owner) unrouted[size_t(id)] = 1;
        });
    }
  }
  return std::count(unrouted.begin(), unrouted.end(), 1);
}
