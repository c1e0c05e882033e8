/*
 * Captures what a solver prints, brings solvers to a chosen grid and start state, and checks
 * finished routes point by point. The grid helpers and the checker share one relation: n nodes at
 * interval k span coordinates 0 to k * (n + 1), so the grid size is one more. The checker works
 * back from that size to k, then marks covered points in one byte map for all routes and returns
 * the first failed test as text.
 */
#include "rule/rule_test_util.h"

#include <algorithm>
#include <cstdlib>

OutputCapture::OutputCapture() { file_ = open_memstream(&buffer_, &size_); }

OutputCapture::~OutputCapture() {
  // Closing comes first because the stream may still write to the buffer, which must not be freed
  // underneath it.
  std::fclose(file_);
  std::free(buffer_);
}

std::string OutputCapture::text() {
  // The stream brings the buffer pointer and size up to date only on a flush or close; without
  // this the string could miss recent output.
  std::fflush(file_);
  return std::string(buffer_, size_);
}

Points points_of(const Path& path) {
  Points out;
  for (const Vertex& v : path) out.emplace_back(v.x, v.y);
  return out;
}

void set_grid(RouteRuleBasedImpl& r, int k) {
  r.max_x = k * (r.node_x + 1);
  r.max_y = k * (r.node_y + 1);
  r.grid_x = r.max_x + 1;
  r.grid_y = r.max_y + 1;
}

std::unique_ptr<RouteRuleBasedImpl> prepared(int nx, int ny, int k, RuleEngine engine) {
  auto r = std::make_unique<RouteRuleBasedImpl>(engine);
  r->set_node(nx, ny);
  set_grid(*r, k);
  r->init_array();
  r->dc();
  return r;
}

Points claimed_points(RouteRuleBasedImpl& r, int width, int height) {
  Points out;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (!r.occupancy().is_free(x, y)) out.emplace_back(x, y);
  return out;
}

std::string solution_defect(const Route& r, bool all) {
  // The extra one in the size drops out of the division: 10 nodes at interval 4 give grid_x 45,
  // and 45 / 11 is 4.
  const int k = r.grid_x / (r.node_x + 1);
  const int64_t w = r.grid_x, h = r.grid_y;
  std::vector<char> used(size_t(w * h), 0);
  if (r.paths.size() != size_t(r.node_x) * size_t(r.node_y)) return "wrong number of paths";
  for (int i = 0; i < r.node_x; ++i)
    for (int j = 0; j < r.node_y; ++j) {
      const Path& p = r.paths[size_t(r._node2id(i, j))];
      std::string name = "node (" + std::to_string(i) + "," + std::to_string(j) + ")";
      if (p.size() < 2) {
        if (all) return name + " has no route";
        continue;
      }
      if (p.front().x != k * (i + 1) || p.front().y != k * (j + 1))
        return name + " does not start at its node";
      const Vertex& e = p.back();
      if (!(e.x == 0 || e.y == 0 || e.x == w - 1 || e.y == h - 1))
        return name + " does not end on the border";
      std::vector<Vertex> points;
      p.copy_to(points);
      for (size_t s = 1; s < points.size(); ++s) {
        Vertex a = points[s - 1], b = points[s];
        if (a.x != b.x && a.y != b.y) return name + " has a bent segment";
        // The signs give a unit step towards b. A vertex repeated later in the path gives step (0,
        // 0), so its point is found already used and reported as shared.
        int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
        // Each segment covers its points after its start; the first segment
        // also covers the node itself.
        Vertex c = s == 1 ? a : a + Vertex(sx, sy);
        for (;; c = c + Vertex(sx, sy)) {
          if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) return name + " leaves the grid";
          char& u = used[size_t(c.x * h + c.y)];
          if (u) return name + " shares a grid point";
          u = 1;
          if (!(c != b)) break;
        }
      }
    }
  return "";
}

std::string batch_text(int first, int last, RuleEngine engine, int threads) {
  RouteRuleBasedImpl r(engine);
  if (threads > 0) r.set_threads(threads);
  OutputCapture out;
  r.set_output(out.file());
  r.compute_batch(first, last);
  return out.text();
}
