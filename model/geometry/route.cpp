#include "model/geometry/route.h"

#include <cstdio>
#include <iterator>

void Route::compute_grid_size(int& gx, int& gy) {
  int k = route_table_interval(node_x, node_y);
  if (k == 0) {
    gx = gy = -1;
    return;
  }
  gx = k * (node_x + 1) + 1;
  gy = k * (node_y + 1) + 1;
}

bool Route::set_node(int nx, int ny) {
  if (nx < 1 || ny < 1) return false;
  paths.clear();
  node_x = nx;
  node_y = ny;
  return true;
}

double Route::length() const {
  double sum = 0.0;
  for (size_t i = 0; i < paths.size(); ++i) {
    // Each path's points are a block of their own: asking for the next
    // one early overlaps its fetch with this one's sum.
    if (i + 1 < paths.size() && !paths[i + 1].empty()) __builtin_prefetch(paths[i + 1].storage());
    sum += paths[i].length();
  }
  return sum;
}

int64_t Route::nodesum() const {
  int64_t sum = 0;
  for (const Path& path : paths) sum += int(path.size());
  return sum;
}

bool Route::_validate() const {
  // Every path claims each point it covers except its exit on the border.
  // Points outside the grid or segments that are neither straight nor at 45
  // degrees are reported as illegal instead of being walked.
  int64_t w = int64_t(grid_x) + 1, h = int64_t(grid_y) + 1;
  std::vector<bool> claimed(size_t(w > 0 && h > 0 ? w * h : 0), false);
  auto inside = [&](const Vertex& v) { return v.x >= 0 && v.y >= 0 && v.x < w && v.y < h; };
  bool result = true;
  for (const Path& path : paths) {
    if (path.empty()) {
      std::printf("[?,?] : no path\n");
      result = false;
      continue;
    }
    const Vertex& first = path.front();
    if (path.size() < 2) {
      std::printf("[%d,%d] : no path\n", first.x, first.y);
      result = false;
      continue;
    }
    bool legal = true;
    Vertex before = first;
    for (auto it = std::next(path.begin()); legal && it != path.end(); ++it) {
      Vertex p = before;
      const Vertex c = *it;
      before = c;
      const int64_t dx = int64_t(c.x) - p.x, dy = int64_t(c.y) - p.y;
      bool shape_ok = dx == 0 || dy == 0 || dx == dy || dx == -dy;
      if (!shape_ok || !inside(p) || !inside(c)) {
        legal = false;
        break;
      }
      int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
      while (p != c) {
        size_t id = size_t(p.x) * size_t(h) + size_t(p.y);
        if (claimed[id]) {
          legal = false;
          break;
        }
        claimed[id] = true;
        p = p + Vertex(sx, sy);
      }
    }
    if (!legal) {
      std::printf("[%d,%d] path illegal\n", first.x, first.y);
      result = false;
    }
  }
  return result;
}
