// Sizing and reset of the working state, quadrant classes, table mirrors.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "rule/bitmap_occupancy.h"
#include "rule/block_occupancy.h"
#include "rule/rule_based.h"
#include "rule/side_by_side.h"

RouteRuleBasedImpl::RouteRuleBasedImpl(RuleEngine engine)
    : engine_(engine), threads_(usable_threads()) {
  if (engine == RuleEngine::reference)
    occ_ = std::make_unique<BitmapOccupancy>();
  else
    occ_ = std::make_unique<BlockOccupancy>();
}

RouteRuleBasedImpl::~RouteRuleBasedImpl() = default;

// The occupancy covers a little more than the top-left quarter of the grid,
// all that routing in the canonical frame needs.
int RouteRuleBasedImpl::bitmap_rows() const { return interval * (mid_x + 2) + 5; }
int RouteRuleBasedImpl::bitmap_words() const { return ((mid_y + 2) * interval) / 32 + 5; }

void RouteRuleBasedImpl::reset_occupancy() { occ_->reset(bitmap_rows(), bitmap_words()); }

NodeProbe RouteRuleBasedImpl::node_probe() const {
  NodeProbe probe;
  probe.stage = &node_stage;
  probe.k = interval;
  return probe;
}

int64_t physical_memory_bytes() {
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return INT64_MAX;
  return int64_t(pages) * int64_t(page);
}

void RouteRuleBasedImpl::refuse_if_too_large(int64_t k) const {
  int64_t nx = node_x, ny = node_y;
  int64_t hx = (nx + 1) >> 1, hy = (ny + 1) >> 1;
  int64_t gx = k * (nx + 1) + 1, gy = k * (ny + 1) + 1;
  int64_t rows = k * (hx + 2) + 5, words = ((hy + 2) * k) / 32 + 5;
  char line[256];
  if (gx >= INT_MAX || gy >= INT_MAX || rows >= INT_MAX || words >= INT_MAX / 32) {
    std::snprintf(line, sizeof line,
                  "array %lldx%lld at interval %lld needs a grid of %lldx%lld points, "
                  "beyond the coordinate range",
                  (long long)nx, (long long)ny, (long long)k, (long long)gx, (long long)gy);
    throw RouteError(line);
  }
  // A lower bound of what must be held at once: the frame and, while it is
  // in use, the routes of two quadrants. Routes are staircases of about
  // 0.42 * n corner points on an n x n array; 0.3 * min(n, m) stays below
  // that on every shape, so no solve that fits is refused.
  int64_t tables = 4 * (nx + 5) * ((ny + 5) * 4 + 24);
  int64_t nodes = nx * ny;
  int64_t points = nodes * (int64_t(0.3 * double(std::min(nx, ny))) + 2);
  int64_t routes = nodes * 2 * int64_t(sizeof(Path)) + points / 2 * Path::kShortStepBytes;
  int64_t need = occ_->frame_bytes(rows, words) + tables + routes;
  int64_t have = physical_memory_bytes();
  if (need > have) {
    std::snprintf(line, sizeof line,
                  "array %lldx%lld at interval %lld (grid %lldx%lld) needs at least %.1f GiB "
                  "of working memory, more than the %.1f GiB of this machine",
                  (long long)nx, (long long)ny, (long long)k, (long long)gx, (long long)gy,
                  double(need) / (1 << 30), double(have) / (1 << 30));
    throw RouteError(line);
  }
}

void RouteRuleBasedImpl::refuse_direct_if_too_large() const {
  // The direct routes of a thin array: grid node + 2 in each direction, one
  // two-point route per node and the edge table.
  int64_t nx = node_x, ny = node_y;
  char line[256];
  if (nx + 2 >= INT_MAX || ny + 2 >= INT_MAX) {
    std::snprintf(line, sizeof line,
                  "array %lldx%lld needs a grid of %lldx%lld points, beyond the coordinate range",
                  (long long)nx, (long long)ny, (long long)(nx + 2), (long long)(ny + 2));
    throw RouteError(line);
  }
  const int64_t per_route = int64_t(sizeof(Path)) + 32;  // the path and its two points' block
  int64_t need = nx * ny * per_route + (nx + 4) * (ny + 4) * int64_t(sizeof(int));
  int64_t have = physical_memory_bytes();
  if (need > have) {
    std::snprintf(line, sizeof line,
                  "array %lldx%lld needs at least %.1f GiB for its routes, more than the %.1f GiB "
                  "of this machine",
                  (long long)nx, (long long)ny, double(need) / (1 << 30), double(have) / (1 << 30));
    throw RouteError(line);
  }
}

void RouteRuleBasedImpl::init_array() {
  refuse_if_too_large(max_x / (node_x + 1));
  forget_probes();
  stage_max = 0;
  interval = max_x / (node_x + 1);
  mid_x = (node_x + 1) >> 1;
  mid_y = (node_y + 1) >> 1;
  reset_occupancy();

  size_t outer = size_t(node_x) + 5, inner = size_t(node_y) + 5;
  node_stage.assign(outer, std::vector<int>(inner, UNROUTED));
  for (int i = 0; i <= node_x; ++i) node_stage[i][0] = -1;
  for (int j = 0; j <= node_y; ++j) node_stage[0][j] = -1;
  node_done.assign(outer, std::vector<int>(inner, 0));
  unrouted_count[0].assign(size_t(node_x) + 5, 0);
  unrouted_count[1].assign(size_t(node_y) + 5, 0);
  node_quad.assign(outer, std::vector<int>(inner, -1));
  node_path.assign(outer, std::vector<int>(inner, -1));
  for (int i = 1; i <= node_x; ++i)
    for (int j = 1; j <= node_y; ++j) node_path[i][j] = (i - 1) * node_y + (j - 1);

  work_paths.clear();
  const size_t routes = size_t(node_x) * size_t(node_y);
  // Room to grow: the batch table's check_d calls ask for slightly more
  // routes each time, and a fresh list costs its page faults again.
  if (work_paths.capacity() < routes) work_paths.reserve(routes + routes / 4);
  work_paths.resize(routes, blank_path);
}

void RouteRuleBasedImpl::dc() {
  const int n = node_x, m = node_y;
  for (int i = 1; i < n + 1 - i; ++i)
    for (int j = 1; j < m + 1 - j; ++j) {
      node_quad[i][j] = 0;
      node_quad[n + 1 - i][j] = 1;
      node_quad[i][m + 1 - j] = 2;
      node_quad[n + 1 - i][m + 1 - j] = 3;
    }
  if (n % 2 == 1 && m > 1)
    for (int j = 1; j < m + 1 - j; ++j) {
      node_quad[mid_x][j] = j % 2 == 1 ? 0 : 1;
      node_quad[mid_x][m + 1 - j] = j % 2 == 1 ? 3 : 2;
    }
  if (m % 2 == 1 && n > 1)
    for (int i = 1; i < n + 1 - i; ++i) {
      node_quad[i][mid_y] = i % 2 == 1 ? 2 : 0;
      node_quad[n + 1 - i][mid_y] = i % 2 == 1 ? 1 : 3;
    }
  if (n % 2 == 1 && m % 2 == 1) {
    if (m > n)
      node_quad[mid_x][mid_y] = n % 4 == 1 ? 1 : 0;
    else
      node_quad[mid_x][mid_y] = m % 4 == 3 ? 1 : 0;
  }
  std::fill(quad_count, quad_count + 4, 0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j)
      if (node_quad[i][j] >= 0 && node_quad[i][j] < 4) ++quad_count[node_quad[i][j]];
}

void RouteRuleBasedImpl::flip_x() {
  for (auto* table : {&node_stage, &node_quad, &node_path, &node_done})
    for (int i = 1; i <= node_x; ++i)
      std::reverse((*table)[i].begin() + 1, (*table)[i].begin() + 1 + node_y);
}

void RouteRuleBasedImpl::flip_y() {
  for (auto* table : {&node_stage, &node_quad, &node_path, &node_done})
    std::reverse(table->begin() + 1, table->begin() + 1 + node_x);
}
