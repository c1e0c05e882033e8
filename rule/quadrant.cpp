// The quadrant router: routes the unrouted nodes of one quadrant in its
// canonical frame, filling it from the middle of the array toward the corner
// node (1, 1). Each pass fans a node column through the top edge, fans a node
// row through the left edge, or makes one or two single edge walks, chosen by
// the free room on the two edges (the runs tx and ty).
//
// Invariants at the top of each pass: (1..tx, 0) and (0, 1..ty) were free
// when last measured; cx and cy are the innermost node column and row that
// still hold a counted (unrouted, class q) node, or 0.
// Cost: one pass per step; each probe is cached until its start moves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rule/rule_based.h"

namespace {

// The largest m <= bound such that counts[1..m] are all nonzero.
int unbroken_extent(const std::vector<int>& counts, int bound) {
  int m = 0;
  while (m + 1 <= bound && size_t(m + 1) < counts.size() && counts[size_t(m + 1)] != 0) ++m;
  return m;
}

// The largest m < from with counts[m] != 0, or 0.
int next_lower(const std::vector<int>& counts, int from) {
  for (int m = from - 1; m >= 1; --m)
    if (counts[size_t(m)] != 0) return m;
  return 0;
}

}  // namespace

bool RouteRuleBasedImpl::rule_r0(int verbose) {
  const int k = interval, hx = (node_x + 1) >> 1, hy = (node_y + 1) >> 1;
  const int q = node_quad[1][1];
  unrouted_count[0].assign(size_t(node_x) + 5, 0);
  unrouted_count[1].assign(size_t(node_y) + 5, 0);
  for (int i = hx; i >= 1; --i)
    for (int j = hy; j >= 1; --j)
      if (node_stage[i][j] == UNROUTED && node_quad[i][j] == q) {
        ++unrouted_count[0][size_t(i)];
        ++unrouted_count[1][size_t(j)];
      }
  int s = stage_max;
  int tx = 0, ty = 0;
  while (tx <= max_x && occ_->is_free(tx + 1, 0)) ++tx;
  while (ty <= max_y && occ_->is_free(0, ty + 1)) ++ty;
  int cx = unbroken_extent(unrouted_count[0], node_x);
  int cy = unbroken_extent(unrouted_count[1], node_y);
  int top_probe_at = -1, left_probe_at = -1;
  Vertex top_probe_node, left_probe_node;

  auto unrouted_node_at = [&](Vertex v) {
    if (v.x == 0 || v.y == 0 || v.x % k != 0 || v.y % k != 0) return false;
    size_t i = size_t(v.x / k), j = size_t(v.y / k);
    return i < node_stage.size() && j < node_stage[i].size() && node_stage[i][j] == UNROUTED;
  };

  for (;;) {
    if (cancelled()) return false;
    if (tx <= 0 || ty <= 0) return cx <= 0 || cy <= 0;
    if (cx <= 0 || cy <= 0) return true;
    int f = double(ty) / tx > 1.1 ? -1 : double(tx) / ty > 1.1 ? 1 : 0;
    if (verbose) std::fprintf(out_, "f=%d nx=%d ny=%d  tx=%d ty=%d\n", f, cx, cy, tx, ty);
    Vertex tv(k * cx, max_y), lv(max_x, k * cy);

    enum { top_walk, left_walk, column_fan, row_fan, balanced } step;
    if (f == 1)
      step = tx < k * cx ? top_walk : column_fan;
    else if (k * cy <= ty)
      step = row_fan;
    else if (f == -1)
      step = left_walk;
    else
      step = tx >= k * cx ? column_fan : balanced;

    switch (step) {
      case top_walk:
        if (!rule1(tv, Vertex(tx, 0), s, 1)) return false;
        ++s;
        --tx;
        break;
      case left_walk:
        if (!rule1(lv, Vertex(0, ty), s, 1)) return false;
        ++s;
        --ty;
        break;
      case column_fan: {
        int n = std::min({unrouted_count[0][size_t(cx)], cx, cy});
        int before = tx, s0 = s;
        s = rule2(tri::column, cx, s, n, 0);
        tx = k * cx;
        while (tx > 0 && !occ_->is_free(tx, 0)) --tx;
        // A fan that starts no walk and leaves the run as it was would make
        // every later pass the same: the quadrant cannot be finished.
        if (s == s0 && tx == before) return false;
        break;
      }
      case row_fan: {
        int n = std::min({unrouted_count[1][size_t(cy)], cx, cy});
        int before = ty, s0 = s;
        s = rule2(tri::row, cy, s, n, 0);
        ty = k * cy;
        while (ty > 0 && !occ_->is_free(0, ty)) --ty;
        if (s == s0 && ty == before) return false;
        break;
      }
      case balanced: {
        if (top_probe_at == tx && unrouted_node_at(top_probe_node)) {
          tv = top_probe_node;
        } else {
          rule1(tv, Vertex(tx, 0), s, 0);
          top_probe_at = tx;
          top_probe_node = tv;
        }
        if (left_probe_at == ty && unrouted_node_at(left_probe_node)) {
          lv = left_probe_node;
        } else {
          rule1(lv, Vertex(0, ty), s, 0);
          left_probe_at = ty;
          left_probe_node = lv;
        }
        int d_top = std::abs(tv.x - tx) + std::abs(tv.y);
        int d_left = std::abs(lv.y - ty) + std::abs(lv.x);
        if (d_left > d_top || (d_left == d_top && node_x >= node_y)) {
          rule1(tv, Vertex(tx, 0), s, 1);
          int a = std::abs(lv.y) + std::abs(lv.x - (tx - 1));
          int b = std::abs(lv.y - ty) + std::abs(lv.x);
          if (a >= b && unrouted_node_at(lv) && ty <= lv.y && tx - 1 <= lv.x) {
            rule1(lv, Vertex(0, ty), s, 1);
            --ty;
          }
          --tx;
        } else {
          rule1(lv, Vertex(0, ty), s, 1);
          int a = std::abs(tv.x) + std::abs(tv.y - (ty - 1));
          int b = std::abs(tv.x - tx) + std::abs(tv.y);
          if (a >= b && unrouted_node_at(tv) && tx <= tv.x && ty - 1 <= tv.y) {
            rule1(tv, Vertex(tx, 0), s, 1);
            --tx;
          }
          --ty;
        }
        ++s;
        break;
      }
    }
    if (cx > 0 && unrouted_count[0][size_t(cx)] == 0) cx = next_lower(unrouted_count[0], cx);
    if (cy > 0 && unrouted_count[1][size_t(cy)] == 0) cy = next_lower(unrouted_count[1], cy);
  }
}
